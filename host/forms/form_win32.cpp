#include "form_win32.h"

#include "app.h"
#include "handlers_win32.h"
#include "message_loop_win32.h"
#include "twips.h"

namespace forms {

namespace {

const wchar_t kFormClass[] = L"OrvanelForm";
const wchar_t kOwnerClass[] = L"OrvanelFormsOwner";

int g_loadedForms = 0;

// Forms kept out of the taskbar are owned by this hidden window, as owned
// windows get no taskbar button.
HWND OwnerWindow() {
    static UniqueWindow owner;
    if (!owner) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = ModuleInstance();
        wc.lpszClassName = kOwnerClass;
        RegisterClassExW(&wc);
        owner.reset(CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    ModuleInstance(), nullptr));
    }
    return owner.get();
}

struct DisableList {
    HWND keep;
    std::vector<HWND>* out;
};

BOOL CALLBACK DisableOne(HWND hwnd, LPARAM lParam) {
    auto* list = reinterpret_cast<DisableList*>(lParam);
    if (hwnd != list->keep && IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        list->out->push_back(hwnd);
    }
    return TRUE;
}

} // namespace

int LoadedFormCount() {
    return g_loadedForms;
}

Form::Form(std::wstring caption) : Container(nullptr), caption_(std::move(caption)) {}

Form::~Form() {
    if (loaded_) {
        MarkUnloaded();
    }
    EnableOthers();
}

void Form::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    if (Hwnd()) {
        SetWindowTextW(Hwnd(), caption_.c_str());
    }
}

void Form::SetIcon(HICON icon) {
    icon_ = icon;
    if (Hwnd()) {
        SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

void Form::Move(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (Hwnd()) {
        const RECT r = PixelRect(left, top, width, height);
        SetWindowPos(Hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

namespace {
// The window's rectangle, in its parent's client area when it is a child.
RECT PlacedRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
        if (HWND parent = GetParent(hwnd)) {
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        }
    }
    return r;
}
} // namespace

double Form::LeftTwips() const {
    return Hwnd() ? PixelsToTwips(PlacedRect(Hwnd()).left, TwipsPerPixelX()) : left_;
}
double Form::TopTwips() const {
    return Hwnd() ? PixelsToTwips(PlacedRect(Hwnd()).top, TwipsPerPixelY()) : top_;
}
double Form::WidthTwips() const {
    if (!Hwnd()) {
        return width_;
    }
    RECT r = PlacedRect(Hwnd());
    return PixelsToTwips(r.right - r.left, TwipsPerPixelX());
}
double Form::HeightTwips() const {
    if (!Hwnd()) {
        return height_;
    }
    RECT r = PlacedRect(Hwnd());
    return PixelsToTwips(r.bottom - r.top, TwipsPerPixelY());
}

bool Form::Load() {
    if (loaded_) {
        return true;
    }
    if (!RegisterClassOnce(kFormClass, 0, nullptr)) {
        return false;
    }
    DWORD style = WS_CLIPCHILDREN;
    DWORD ex = WS_EX_CONTROLPARENT;
    switch (border_) {
    case BorderStyle::None:
        style |= WS_POPUP;
        break;
    case BorderStyle::FixedSingle:
    case BorderStyle::FixedDialog:
        style |= WS_OVERLAPPED | WS_CAPTION;
        if (border_ == BorderStyle::FixedDialog) {
            ex |= WS_EX_DLGMODALFRAME;
        }
        break;
    case BorderStyle::Sizable:
        style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
        break;
    }
    if (border_ != BorderStyle::None && controlBox_) {
        style |= WS_SYSMENU;
        if (minButton_) {
            style |= WS_MINIMIZEBOX;
        }
        if (maxButton_) {
            style |= WS_MAXIMIZEBOX;
        }
    }
    HWND owner = nullptr;
    if (showInTaskbar_) {
        ex |= WS_EX_APPWINDOW;
    } else {
        owner = OwnerWindow();
    }
    const RECT r = PixelRect(left_, top_, width_, height_);
    level_ = detail::Gate().Level();
    if (!Create(kFormClass, ex, style, caption_, r.left, r.top, r.right - r.left, r.bottom - r.top,
                owner)) {
        return false;
    }
    loaded_ = true;
    keyMovedFocus_ = false;
    ++g_loadedForms;
    if (icon_) {
        SetIcon(icon_);
    }
    WindowReady();
    // Every load starts from the user's setting; the system's controls in it
    // show or hide their cues with the form's own.
    SendMessageW(Hwnd(), WM_UPDATEUISTATE,
                 MAKEWPARAM(StartingUiState() == 0 ? UIS_CLEAR : UIS_SET, kCuesHidden), 0);
    detail::RunHandler([this] { OnLoad(); });
    return loaded_;
}

void Form::Show() {
    if (!Load()) {
        return;
    }
    if (Hwnd()) {
        ShowWindow(Hwnd(), SW_SHOW);
    }
}

void Form::ShowModal() {
    if (!Load() || !Hwnd()) {
        return;
    }
    level_ = detail::Gate().BeginModal();
    DisableList list{Hwnd(), &disabledByModal_};
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&list));
    ShowWindow(Hwnd(), SW_SHOW);
    SetForegroundWindow(Hwnd());
    if (auto quit = detail::RunMessageLoop([this] { return loaded_; })) {
        PostQuitMessage(*quit); // for the loop outside
    }
    EnableOthers();
    detail::Gate().EndModal();
    detail::AfterHandler();
}

void Form::Hide() {
    if (Hwnd()) {
        ShowWindow(Hwnd(), SW_HIDE);
    }
}

bool Form::Visible() const {
    return Hwnd() && IsWindowVisible(Hwnd());
}

bool Form::UnloadFor(UnloadReason reason) {
    if (!loaded_) {
        return true;
    }
    if (unloading_) {
        return false; // asked again from inside its own unload handlers
    }
    unloading_ = true;
    bool cancel = false;
    detail::RunHandler([&] { cancel = OnQueryUnload(reason); });
    if (cancel || !loaded_) {
        unloading_ = false;
        return !loaded_;
    }
    detail::RunHandler([this] { OnUnload(); });
    Finish();
    return true;
}

void Form::Finish() {
    // Give the other windows back before this one goes, so the activation
    // passes to them and not to another program.
    EnableOthers();
    if (loaded_) {
        MarkUnloaded();
    }
    Destroy();
}

void Form::MarkUnloaded() {
    loaded_ = false;
    unloading_ = false;
    sessionQueried_ = false;
    --g_loadedForms;
    detail::WakeMessageLoop();
}

void Form::EnableOthers() {
    for (HWND h : disabledByModal_) {
        if (IsWindow(h)) {
            EnableWindow(h, TRUE);
        }
    }
    disabledByModal_.clear();
}

void Form::OnWindowGone() {
    // Destroyed from outside (its parent window went): no handler can run on a
    // window that is gone, so the form is simply no longer loaded.
    if (loaded_) {
        MarkUnloaded();
    }
    Container::OnWindowGone();
}

bool Form::RestoreFocus() {
    HWND target = lastFocus_;
    if (!target || !IsChild(Hwnd(), target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target)) {
        return false;
    }
    SetFocus(target);
    return true;
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // What IsDialogMessageW makes of Enter and Escape.
        if (HIWORD(wParam) == BN_CLICKED &&
            (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            const Key key = LOWORD(wParam) == IDOK ? Key::Enter : Key::Escape;
            detail::RunHandler([&] { OnDialogKey(key); });
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Until a key has moved the focus, where the mouse left it is
            // nothing the user chose to come back to (and a button would
            // show it): the form starts again where it started.
            HWND focus = GetFocus();
            if (focus && IsChild(Hwnd(), focus) && keyMovedFocus_) {
                lastFocus_ = focus;
            }
        } else if (HIWORD(wParam) == 0 && RestoreFocus()) {
            return 0;
        }
        break; // without a control to return to, the form takes the focus
    case kFocusKeyMessage:
        keyMovedFocus_ = true;
        return 0;
    case WM_CLOSE:
        UnloadFor(UnloadReason::ControlMenu);
        return 0;
    case WM_QUERYENDSESSION: {
        if (!loaded_ || unloading_) {
            return TRUE;
        }
        bool cancel = false;
        unloading_ = true;
        detail::RunHandler([&] { cancel = OnQueryUnload(UnloadReason::WindowsSession); });
        unloading_ = false;
        sessionQueried_ = loaded_ && !cancel;
        return cancel ? FALSE : TRUE;
    }
    case WM_ENDSESSION:
        if (wParam && loaded_ && !unloading_) {
            if (!sessionQueried_) {
                UnloadFor(UnloadReason::WindowsSession);
            } else {
                unloading_ = true;
                detail::RunHandler([this] { OnUnload(); });
                Finish();
            }
        }
        sessionQueried_ = false;
        return 0;
    }
    return Container::HandleMessage(message, wParam, lParam);
}

} // namespace forms
