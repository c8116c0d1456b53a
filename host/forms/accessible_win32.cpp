/*
 * Serves the IAccessible object a self-drawn control hands out for WM_GETOBJECT. AnswerGetObject
 * builds an AccessibleObject over the window and a weak reference to the control's
 * AccessibleSource. Each query is then answered either from that source or by the system's
 * standard client object for the same window. A control with no parts hands every child id other
 * than CHILDID_SELF to the standard object; a control with parts numbers them from 1, with 0 as
 * the control. Once the window is destroyed or the source released, queries that need the source
 * return CO_E_OBJNOTCONNECTED.
 */
#include "accessible_win32.h"

#include <oleacc.h>

#include <atomic>

#include "com_win32.h"

namespace forms {

namespace {

// IAccessible's id is taken with __uuidof: the import library of oleacc
// offers a symbol IID_IAccessible of its own that is no GUID.

// The object no longer has its control: the window or the source went.
constexpr HRESULT kGone = CO_E_OBJNOTCONNECTED;

// Any value outside the listed cases maps to ROLE_SYSTEM_CLIENT.
long RoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Dialog:
        return ROLE_SYSTEM_DIALOG;
    case AccessibleRole::Grouping:
        return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::RadioButton:
        return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::ComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    case AccessibleRole::Link:
        return ROLE_SYSTEM_LINK;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The states that tell of the window itself, which the system's standard
// object gives.
constexpr long kWindowStates = STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_FOCUSED |
                               STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE;

// What is the control's own, or the part's, over the window's states.
long StateOf(long windowStates, bool holdsFocus, const AccessibleDescription& d) {
    // Focused survives only if the window has the focus and this part holds it, so among several
    // parts only the focused one reads focused. For example, window states FOCUSED|FOCUSABLE on an
    // unavailable part that is not the focused one leave just UNAVAILABLE.
    long state = windowStates & ~STATE_SYSTEM_FOCUSED;
    if ((windowStates & STATE_SYSTEM_FOCUSED) && holdsFocus) {
        state |= STATE_SYSTEM_FOCUSED;
    }
    if (d.unavailable) {
        state = (state | STATE_SYSTEM_UNAVAILABLE) & ~STATE_SYSTEM_FOCUSABLE;
    }
    if (d.checked) {
        state |= STATE_SYSTEM_CHECKED;
    }
    if (d.role == AccessibleRole::Link) {
        state |= STATE_SYSTEM_LINKED;
    }
    return state;
}

// Copies with the explicit length; a zero length still yields a non-null empty BSTR, so only a
// failed allocation gives E_OUTOFMEMORY.
HRESULT Text(const std::wstring& text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// How Active Accessibility names a part: part 0, the control itself, is
// CHILDID_SELF.
long ChildId(int part) {
    return part == 0 ? CHILDID_SELF : part;
}

void SetPart(VARIANT* v, int part) {
    v->vt = VT_I4;
    v->lVal = ChildId(part);
}

class AccessibleObject final : public IAccessible {
  public:
    AccessibleObject(HWND window, std::weak_ptr<AccessibleSource> source, FocusIn focusIn)
        : window_(window), source_(std::move(source)), focusIn_(focusIn) {
        // If creation fails, standard_ stays empty, and every path that delegates to it checks it
        // first, directly or through ChildrenAreStandard.
        CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), standard_.PutVoid());
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) {
            return E_POINTER;
        }
        // IUnknown and IDispatch both resolve to this same IAccessible pointer, though the
        // IDispatch methods below only report no type info or E_NOTIMPL.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // refs_ starts at 1 for the creator and is atomic, so counting stays consistent across
    // threads.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IDispatch: screen readers call IAccessible's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        *parent = nullptr;
        // The parent always comes from the standard object; without one the answer is S_FALSE with
        // a null parent.
        return standard_ ? standard_->get_accParent(parent) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        auto source = Source();
        if (!source) {
            return kGone;
        }
        // For a partless control, the child count is that of the window's child windows as the
        // standard object counts them.
        if (ChildrenAreStandard()) {
            return standard_->get_accChildCount(count);
        }
        *count = source->PartCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        *out = nullptr;
        if (ForStandard(child)) {
            return standard_->get_accChild(child, out);
        }
        // Validates the id first, so a bad id fails; a valid part returns S_FALSE with null, the
        // convention for a simple element.
        int part = 0;
        HRESULT hr = PartOf(child, part);
        // The parts are simple elements of this object, not objects of their own.
        return FAILED(hr) ? hr : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        *name = nullptr;
        if (ForStandard(child)) {
            return standard_->get_accName(child, name);
        }
        return Described(child, [&](const AccessibleDescription& d) { return Text(d.name, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        *value = nullptr;
        if (ForStandard(child)) {
            return standard_->get_accValue(child, value);
        }
        return Described(child, [&](const AccessibleDescription& d) {
            return d.value ? Text(*d.value, value) : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        *text = nullptr;
        // Only validates the id; no control supplies a description, so a valid id always gives
        // S_FALSE.
        int part = 0;
        HRESULT hr = PartOf(child, part);
        return FAILED(hr) ? hr : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        VariantInit(role);
        if (ForStandard(child)) {
            return standard_->get_accRole(child, role);
        }
        return Described(child, [&](const AccessibleDescription& d) {
            role->vt = VT_I4;
            role->lVal = RoleOf(d.role);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        VariantInit(state);
        if (ForStandard(child)) {
            return standard_->get_accState(child, state);
        }
        int part = 0;
        HRESULT hr = PartOf(child, part);
        if (FAILED(hr)) {
            return hr;
        }
        // PartOf has just found the source alive, so it is used here without a null check.
        auto source = Source();
        state->vt = VT_I4;
        // Part 0 reads focused when the window holds the focus and FocusedPart returns 0.
        state->lVal =
            StateOf(WindowStates(), part == source->FocusedPart(), source->Describe(part));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        *help = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        *shortcut = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        VariantInit(focus);
        auto source = Source();
        if (!source) {
            return kGone;
        }
        // Focus outside the window and its descendants gives S_FALSE. For a partless control,
        // focus in a child window such as a form's button is reported by the standard object;
        // otherwise the answer is the focused part.
        HWND focused = GetFocus();
        if (focused != window_ && !IsChild(window_, focused)) {
            return S_FALSE;
        }
        if (focused != window_ && ChildrenAreStandard()) {
            return standard_->get_accFocus(focus);
        }
        SetPart(focus, source->FocusedPart());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        VariantInit(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        *action = nullptr;
        if (ForStandard(child)) {
            return standard_->get_accDefaultAction(child, action);
        }
        return Described(child, [&](const AccessibleDescription& d) {
            return d.defaultAction.empty() ? S_FALSE : Text(d.defaultAction, action);
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (ForStandard(child)) {
            return standard_->accSelect(flags, child);
        }
        int part = 0;
        HRESULT hr = PartOf(child, part);
        if (FAILED(hr)) {
            return hr;
        }
        // Only the control itself forwards selection and focus requests to the system; its parts
        // ignore them.
        return part == 0 && standard_ ? standard_->accSelect(flags, child) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        *left = *top = *width = *height = 0;
        if (ForStandard(child)) {
            return standard_->accLocation(left, top, width, height, child);
        }
        int part = 0;
        HRESULT hr = PartOf(child, part);
        if (FAILED(hr)) {
            return hr;
        }
        RECT r{};
        // Uses the part's own screen rectangle when the source gives one, otherwise the whole
        // window's. A rectangle of left 10, right 110 gives width 100.
        if (std::optional<RECT> own = Source()->PartRect(part)) {
            r = *own;
        } else if (!GetWindowRect(window_, &r)) {
            return kGone;
        }
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        VariantInit(end);
        // First and last child go to the standard object only for a partless control, where the
        // children are child windows.
        if (ForStandard(start) || (ChildrenAreStandard() && (direction == NAVDIR_FIRSTCHILD ||
                                                             direction == NAVDIR_LASTCHILD))) {
            return standard_->accNavigate(direction, start, end);
        }
        int part = 0;
        HRESULT hr = PartOf(start, part);
        if (FAILED(hr)) {
            return hr;
        }
        const int parts = Source()->PartCount();
        int to = -1;
        // Parts form a line from 1 to the part count. With three parts, first child of the control
        // gives 1 and last child gives 3. Next from 3 and previous from 1 give nothing, since
        // neither leaves the line or steps back to the control.
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
            to = part == 0 && parts > 0 ? 1 : -1;
            break;
        case NAVDIR_LASTCHILD:
            to = part == 0 && parts > 0 ? parts : -1;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN:
            to = part > 0 && part < parts ? part + 1 : -1;
            break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP:
            to = part > 1 ? part - 1 : -1;
            break;
        }
        if (to > 0) {
            SetPart(end, to);
            return S_OK;
        }
        // Among the window's siblings the system knows the way.
        if (part == 0 && standard_) {
            return standard_->accNavigate(direction, start, end);
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        VariantInit(hit);
        auto source = Source();
        if (!source) {
            return kGone;
        }
        if (ChildrenAreStandard()) {
            return standard_->accHitTest(x, y, hit);
        }
        const POINT p{x, y};
        // Parts are tried in order, so where rectangles overlap the lowest-numbered part wins.
        // Points and rectangles are both screen coordinates.
        for (int part = 1; part <= source->PartCount(); ++part) {
            std::optional<RECT> r = source->PartRect(part);
            if (r && PtInRect(&*r, p)) {
                SetPart(hit, part);
                return S_OK;
            }
        }
        RECT own{};
        // A point inside the window but in no part hits the control itself, part 0.
        if (GetWindowRect(window_, &own) && PtInRect(&own, p)) {
            SetPart(hit, 0);
            return S_OK;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (ForStandard(child)) {
            return standard_->accDoDefaultAction(child);
        }
        int part = 0;
        HRESULT hr = PartOf(child, part);
        if (FAILED(hr)) {
            return hr;
        }
        // A part whose description has no default action reports DISP_E_MEMBERNOTFOUND rather than
        // posting a message the window would ignore.
        if (Source()->Describe(part).defaultAction.empty()) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // Posted rather than run here, so the action happens from the message loop after this call
        // returns. A failed post, as for a destroyed window, reads as disconnected.
        return PostMessageW(window_, kDefaultActionMessage, static_cast<WPARAM>(part), 0) ? S_OK
                                                                                          : kGone;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    std::shared_ptr<AccessibleSource> Source() const {
        // IsWindow is checked first, so a destroyed window reads as gone even while the source is
        // still alive.
        return IsWindow(window_) ? source_.lock() : nullptr;
    }

    // The window's states as the system's standard object tells them. Under
    // Wine 8 it reads the window's own style alone, where a window inside a
    // hidden one is hidden too: that one reads invisible here as well.
    long WindowStates() const {
        long state = 0;
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT got;
        VariantInit(&got);
        if (standard_ && SUCCEEDED(standard_->get_accState(self, &got)) && got.vt == VT_I4) {
            // Keeps only the window's own states from the standard object, dropping anything else
            // it reports.
            state = got.lVal & kWindowStates;
        }
        // IsWindowVisible is false when the window or any ancestor is hidden, so such a window
        // always reads invisible.
        if (!IsWindowVisible(window_)) {
            state |= STATE_SYSTEM_INVISIBLE;
        }
        // The focus as the system's object reads it: the foreground thread's.
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        // With WindowOrInside, focus on a child window of the control, such as a combo box's text
        // field, also makes the control read focused; GetGUIThreadInfo(0) reads the foreground
        // thread's focus.
        if (focusIn_ == FocusIn::WindowOrInside && GetGUIThreadInfo(0, &info) && info.hwndFocus &&
            IsChild(window_, info.hwndFocus)) {
            state |= STATE_SYSTEM_FOCUSED;
        }
        return state;
    }

    // A control without parts of its own leaves what lies inside its window
    // (the child windows of a form) to the system's standard object.
    bool ChildrenAreStandard() const {
        auto source = Source();
        return standard_ && source && source->PartCount() == 0;
    }
    bool ForStandard(const VARIANT& child) const {
        // Any id other than a VT_I4 CHILDID_SELF goes to the standard object for a partless
        // control, including ids of other variant types.
        return ChildrenAreStandard() && !(child.vt == VT_I4 && child.lVal == CHILDID_SELF);
    }

    // The part a VARIANT names; E_INVALIDARG for none of them.
    HRESULT PartOf(const VARIANT& child, int& part) const {
        auto source = Source();
        if (!source) {
            return kGone;
        }
        // Accepts only VT_I4 ids from 0 to the part count. With three parts, 0 to 3 are valid,
        // while -1 or 4 give E_INVALIDARG.
        if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > source->PartCount()) {
            return E_INVALIDARG;
        }
        part = static_cast<int>(child.lVal);
        return S_OK;
    }

    template <typename F> HRESULT Described(const VARIANT& child, F&& answer) {
        int part = 0;
        HRESULT hr = PartOf(child, part);
        // The id is validated before the source is asked, so Describe only ever sees 0 to
        // PartCount().
        return FAILED(hr) ? hr : answer(Source()->Describe(part));
    }

    std::atomic<ULONG> refs_{1};
    HWND window_;
    std::weak_ptr<AccessibleSource> source_;
    FocusIn focusIn_;
    ComRef<IAccessible> standard_;
};

} // namespace

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam,
                        const std::shared_ptr<AccessibleSource>& source, FocusIn focusIn) {
    // Answers only for the client object; lParam is compared as a DWORD because OBJID_CLIENT is
    // negative. Every other object id, or a null source, returns 0 for the system to handle.
    if (!source || static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) {
        return 0;
    }
    ComRef<IAccessible> object(new AccessibleObject(window, source, focusIn));
    // LresultFromObject produces the result value that carries the object to the screen reader's
    // process.
    return LresultFromObject(__uuidof(IAccessible), wParam, object.get());
}

void AnnounceFocus(HWND window, int part) {
    // ChildId turns part 0 into CHILDID_SELF, so the event names the control itself rather than a
    // child.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, ChildId(part));
}

void AnnounceStateChange(HWND window, int part) {
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, ChildId(part));
}

} // namespace forms
