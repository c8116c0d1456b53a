/*
 * Wraps the system's COMBOBOX class. Text, items and font are kept in fields while no window
 * exists, and CreateIn replays them into the window; once the window exists, each setter also
 * sends to it. A subclass procedure answers accessibility queries from the box's own source and
 * removes itself on WM_NCDESTROY. When the parent window closes, the text is read back so that a
 * later load of the form shows it again.
 */
#include "combo_box_win32.h"

#include <commctrl.h>

#include <algorithm>

namespace forms {

namespace {
// A drop-down combo box's window height includes its list, so the window is made this much taller
// than the text field.
const int kComboListHeight = 200; // pixels of drop-down list below the text field
} // namespace

ComboBox::ComboBox(Container& parent) : ChildWindow(parent) {
    CreateIfParentReady();
}

ComboBox::~ComboBox() = default;

void ComboBox::CreateIn(HWND parentHwnd) {
    HWND h = CreateWindowExW(0, L"COMBOBOX", L"",
                             WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL |
                                 VisibilityStyle(),
                             rect_.left, rect_.top, Width(), Height() + kComboListHeight,
                             parentHwnd, nullptr, ModuleInstance(), nullptr);
    if (!h) {
        return;
    }
    hwnd_.reset(h);
    // The object's address is the subclass's reference data, which Subclass reads back as self.
    SetWindowSubclass(h, Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
    // The handle is made only once and is kept across loads of the form.
    if (!fontHandle_) {
        fontHandle_ = CreateGdiFont(ownFont_ ? *ownFont_ : container_.DrawingFont());
    }
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_.get()), FALSE);
    // Items added before the window existed are sent now, in the order they were added; without
    // CBS_SORT each is appended.
    for (const auto& item : items_) {
        SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SetWindowTextW(h, text_.c_str());
}

LRESULT CALLBACK ComboBox::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    if (message == WM_GETOBJECT) {
        // The focus is in the text field while the box has it.
        if (LRESULT r = AnswerGetObject(hwnd, wParam, lParam,
                                        reinterpret_cast<ComboBox*>(self)->accessible_,
                                        FocusIn::WindowOrInside)) {
            return r;
        }
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message the window gets, so the subclass is removed here before
        // the window goes.
        RemoveWindowSubclass(hwnd, Subclass, 0);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool ComboBox::HasFocus() const {
    HWND h = hwnd_.get();
    HWND focus = GetFocus();
    // IsChild covers the edit field inside the box, which is what holds the focus while the user
    // types.
    return h && focus && (focus == h || IsChild(h, focus));
}

bool ComboBox::ListOpen() const {
    HWND h = hwnd_.get();
    return h && SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void ComboBox::SetAccessible(std::shared_ptr<AccessibleSource> source) {
    accessible_ = std::move(source);
}

void ComboBox::ParentClosing() {
    // Read while the window still exists; after ParentGone, Text() returns this value.
    text_ = Text(); // kept for a later load of the form
}

void ComboBox::ParentGone() {
    (void)hwnd_.release(); // destroyed with its parent
}

void ComboBox::Placed(const RECT&) {
    if (HWND h = hwnd_.get()) {
        MoveWindow(h, rect_.left, rect_.top, Width(), Height() + kComboListHeight, TRUE);
    }
}

void ComboBox::SetText(const std::wstring& text) {
    text_ = text;
    if (HWND h = hwnd_.get()) {
        SetWindowTextW(h, text.c_str());
    }
}

std::wstring ComboBox::Text() const {
    HWND h = hwnd_.get();
    if (!h) {
        return text_;
    }
    int n = GetWindowTextLengthW(h);
    // One more character for the terminating null; for 5 characters the buffer holds 6,
    // GetWindowTextW copies 5, and the string is cut back to 5.
    std::wstring text(static_cast<std::size_t>(std::max(n, 0)) + 1, L'\0');
    int got = GetWindowTextW(h, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

void ComboBox::AddItem(const std::wstring& item) {
    items_.push_back(item);
    if (HWND h = hwnd_.get()) {
        SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

void ComboBox::Clear() {
    items_.clear();
    if (HWND h = hwnd_.get()) {
        SendMessageW(h, CB_RESETCONTENT, 0, 0);
    }
}

// Counts the kept items rather than the window's list, so it answers before the window exists too.
int ComboBox::ListCount() const {
    return static_cast<int>(items_.size());
}

std::wstring ComboBox::List(int index) const {
    // An index out of range gives an empty string.
    return index >= 0 && index < ListCount() ? items_[static_cast<std::size_t>(index)]
                                             : std::wstring();
}

void ComboBox::SetFont(const FontDescription& font) {
    // The same font again changes nothing and keeps the current handle.
    if (ownFont_ && *ownFont_ == font) {
        return;
    }
    ownFont_ = font;
    // The old handle is held until the end of the method, after the window has been sent the new
    // one, so the window is never left with a deleted font.
    GdiFont old = std::move(fontHandle_);
    fontHandle_ = CreateGdiFont(font);
    if (HWND h = hwnd_.get()) {
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_.get()), TRUE);
    }
}

} // namespace forms
