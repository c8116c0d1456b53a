/*
 * A window that draws its own content and holds the graphics, child windows and timers registered
 * with it, routing its messages to them. HandleMessage first offers each message to
 * KeyboardMessage (keys, focus, UI cues, accessibility), then deals with painting, timers, the
 * mouse and the cursor, and passes the rest to Window. Mouse input goes to the topmost visible
 * graphic under the pointer, or, while a button is held, to the one that took the press. Every
 * event handler runs through detail::RunHandler. When the window is made, the children are created
 * and the timers armed; when it goes, the children and timers are told and the press is dropped.
 */
#include "container_win32.h"

#include <algorithm>

#include "app.h"
#include "child_window_win32.h"
#include "graphic_win32.h"
#include "handlers_win32.h"
#include "picture_win32.h"
#include "timer_win32.h"
#include "twips.h"

namespace forms {

namespace {
template <typename T> void Erase(std::vector<T*>& list, T* item) {
    // Removes every occurrence, so a pointer registered twice goes in one call.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

Container::~Container() {
    // Each timer still registered is disarmed, so none keeps ticking for a container that is gone.
    for (Timer* t : timers_) {
        t->Disarm();
    }
}

void Container::Remove(Graphic* g) {
    Erase(graphics_, g);
    // A graphic removed during a press must not receive the rest of that press.
    if (pressed_ == g) {
        pressed_ = nullptr;
    }
}
void Container::Remove(ChildWindow* c) {
    Erase(children_, c);
}
void Container::Remove(Timer* t) {
    Erase(timers_, t);
}

void Container::SetBackColor(COLORREF colour) {
    backColor_ = colour;
    if (Hwnd()) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

void Container::SetDrawingFont(const FontDescription& font) {
    // An equal font changes nothing and keeps the current GDI handle.
    if (font == font_) {
        return;
    }
    font_ = font;
    // The old font may still be selected somewhere: it goes after the new one
    // has taken its place.
    GdiFont old = fontHandle_.Take();
    OnFontChanged();
}

int Container::ScaleWidth() const {
    RECT r{};
    // Without a window the rectangle stays zero and both sizes are 0.
    if (Hwnd()) {
        GetClientRect(Hwnd(), &r);
    }
    return r.right - r.left;
}

int Container::ScaleHeight() const {
    RECT r{};
    if (Hwnd()) {
        GetClientRect(Hwnd(), &r);
    }
    return r.bottom - r.top;
}

double Container::TwipsPerPixelX() const {
    return forms::TwipsPerPixelX();
}

double Container::TwipsPerPixelY() const {
    return forms::TwipsPerPixelY();
}

RECT Container::PixelRect(double left, double top, double width, double height) const {
    double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    // Each value is converted on its own, and right is x plus the converted width: at 15 twips per
    // pixel, left 150, top 300, width 1500 and height 450 give {10, 20, 110, 50}.
    int x = TwipsToPixels(left, tx), y = TwipsToPixels(top, ty);
    return RECT{x, y, x + TwipsToPixels(width, tx), y + TwipsToPixels(height, ty)};
}

void Container::Refresh() {
    if (Hwnd()) {
        RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

int Container::Level() const {
    // Goes up through parent_ until it reaches a container without one, which answers 0.
    return parent_ ? parent_->Level() : 0;
}

void Container::WindowReady() {
    // Children registered before this window existed get their windows now, inside it.
    for (ChildWindow* c : children_) {
        c->CreateIn(Hwnd());
    }
    for (Timer* t : timers_) {
        t->Arm();
    }
}

void Container::PaintContent(HDC dc, const RECT& area) {
    PaintBackground(dc, area);
    // Graphics paint in list order, so a later one draws over an earlier one; GraphicAt searches
    // backwards for the same reason.
    for (Graphic* g : graphics_) {
        if (g->visible_) {
            g->Paint(dc);
        }
    }
    // The focus rectangle is drawn last, over everything else.
    if (focusRect_) {
        DrawFocusRect(dc, &*focusRect_);
    }
}

void Container::SetFocusRect(const std::optional<RECT>& rect) {
    if (HWND h = Hwnd()) {
        // Both the old and the new rectangle are invalidated, so the old one is painted away and
        // the new one appears; with no window, only the value is kept.
        if (focusRect_) {
            InvalidateRect(h, &*focusRect_, FALSE);
        }
        if (rect) {
            InvalidateRect(h, &*rect, FALSE);
        }
    }
    focusRect_ = rect;
}

void Container::SetTabStop(bool on) {
    tabStop_ = on;
    HWND h = Hwnd();
    if (!h) {
        return;
    }
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    SetWindowLongW(h, GWL_STYLE, on ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    const LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
    // The WS_EX_CONTROLPARENT bit is cleared and then set again from whatever ControlParentStyle
    // gives now.
    SetWindowLongW(h, GWL_EXSTYLE,
                   static_cast<LONG>((ex & ~WS_EX_CONTROLPARENT) | ControlParentStyle()));
}

void Container::OnKeyDown(Key key) {
    if (onKeyDown) {
        onKeyDown(key);
    }
}

void Container::OnKeyUp(Key key) {
    if (onKeyUp) {
        onKeyUp(key);
    }
}

void Container::OnGotFocus() {
    if (onGotFocus) {
        onGotFocus();
    }
}

void Container::OnLostFocus() {
    if (onLostFocus) {
        onLostFocus();
    }
}

void Container::OnCuesChanged() {
    if (onCuesChanged) {
        onCuesChanged();
    }
}

void Container::UpdateUiState(WPARAM wParam) {
    const WORD updated = UpdatedUiState(uiState_, wParam);
    // Only a real change in the cue bits runs OnCuesChanged; the children are told either way.
    const bool changed = updated != uiState_;
    uiState_ = updated;
    // Every window of the form follows, the system's controls too.
    for (HWND child = GetWindow(Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_UPDATEUISTATE, wParam, 0);
    }
    if (changed) {
        detail::RunHandler([this] { OnCuesChanged(); });
    }
}

bool Container::KeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_GETDLGCODE:
        result = DialogCode();
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const std::optional<Key> key = KeyOf(wParam);
        // Keys that KeyOf does not map are left to the default handling.
        if (!key) {
            return false;
        }
        // Bit 30 of lParam is the key's previous state and is set on auto-repeat; a held Space
        // gives no repeated key-down, while other keys do.
        const bool held = (lParam & (1 << 30)) != 0;
        if (message == WM_KEYUP) {
            detail::RunHandler([&] { OnKeyUp(*key); });
        } else if (!(held && *key == Key::Space)) {
            detail::RunHandler([&] { OnKeyDown(*key); });
        }
        return true;
    }
    case WM_SETFOCUS:
        detail::RunHandler([this] { OnGotFocus(); });
        // The system tells of the window after this message; the part comes
        // after that, so it is what a screen reader reads last.
        if (accessible_ && accessible_->FocusedPart() != 0) {
            PostMessageW(Hwnd(), kAnnounceFocusMessage, 0, 0);
        }
        return true;
    case kAnnounceFocusMessage:
        // The focus may have moved on before the posted message arrives; then nothing is
        // announced.
        if (accessible_ && HasFocus()) {
            AnnounceFocus(Hwnd(), accessible_->FocusedPart());
        }
        return true;
    case WM_KILLFOCUS:
        detail::RunHandler([this] { OnLostFocus(); });
        return true;
    case WM_QUERYUISTATE:
        result = uiState_;
        return true;
    case WM_UPDATEUISTATE:
        UpdateUiState(wParam);
        return true;
    case WM_CHANGEUISTATE:
        // The form decides for all of its windows.
        if (HWND parent = parent_ ? GetParent(Hwnd()) : nullptr) {
            SendMessageW(parent, WM_CHANGEUISTATE, wParam, lParam);
        } else {
            SendMessageW(Hwnd(), WM_UPDATEUISTATE, wParam, 0);
        }
        return true;
    case WM_GETOBJECT:
        result = AnswerGetObject(Hwnd(), wParam, lParam, accessible_);
        // Zero means there is no answer, so the message goes on to the default handling.
        return result != 0;
    case kDefaultActionMessage:
        // Any program can post this message: a part the source does not
        // have does nothing.
        if (auto source = accessible_;
            source && wParam <= static_cast<WPARAM>(source->PartCount())) {
            detail::RunHandler([&] { source->DoDefaultAction(static_cast<int>(wParam)); });
        }
        return true;
    }
    return false;
}

void Container::OnWindowGone() {
    for (ChildWindow* c : children_) {
        c->ParentGone();
    }
    for (Timer* t : timers_) {
        t->WindowGone();
    }
    // A press does not outlive the window.
    pressed_ = nullptr;
}

void Container::PaintBackground(HDC dc, const RECT& area) {
    GdiBrush brush(CreateSolidBrush(backColor_));
    FillRect(dc, &area, brush.get());
}

void Container::PaintFromImage(HDC dc, const RECT& area, const PersistentImage& image) {
    // Where the area reaches past the image, the background is filled first so the uncovered part
    // is painted; the qualified call bypasses any override.
    if (area.right > image.Width() || area.bottom > image.Height()) {
        Container::PaintBackground(dc, area);
    }
    image.CopyTo(dc, area);
}

void Container::OnMouseDown(const MouseArgs& args) {
    if (onMouseDown) {
        onMouseDown(args);
    }
}

void Container::OnMouseMove(const MouseArgs& args) {
    if (onMouseMove) {
        onMouseMove(args);
    }
}

void Container::OnMouseUp(const MouseArgs& args) {
    if (onMouseUp) {
        onMouseUp(args);
    }
}

Graphic* Container::GraphicAt(POINT p) const {
    // Searched from the end, because the graphic painted last is on top; hidden graphics and those
    // that take no mouse are skipped.
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        Graphic* g = *it;
        if (g->visible_ && g->TakesMouse() && PtInRect(&g->Bounds(), p)) {
            return g;
        }
    }
    return nullptr;
}

void Container::MouseEvent(UINT message, WPARAM wParam, LPARAM lParam) {
    MouseEventKind kind;
    MouseArgs args;
    if (!MouseEventOf(message, wParam, lParam, kind, args)) {
        return;
    }
    POINT p{args.x, args.y};
    bool down = kind == MouseEventKind::Down;
    bool up = kind == MouseEventKind::Up;

    // While a button is held, the control that got the press gets the rest.
    Graphic* target = !down && pressed_ ? pressed_ : GraphicAt(p);
    if (down) {
        detail::RunHandler([this] { OnButtonPressed(); });
        // Capture keeps the moves and the release coming when the pointer leaves the window.
        SetCapture(Hwnd());
        pressed_ = target;
    }
    if (target) {
        const RECT& r = target->Bounds();
        MouseArgs inside = args;
        // The graphic's handlers get coordinates from its own top-left corner: a press at (50, 30)
        // on a graphic at left 40, top 20 gives (10, 10).
        inside.x -= r.left;
        inside.y -= r.top;
        const auto& handler = down ? target->onMouseDown
                              : up ? target->onMouseUp
                                   : target->onMouseMove;
        if (handler) {
            detail::RunHandler([&] { handler(inside); });
        }
        // A click needs the left button released inside the graphic, so dragging off it before the
        // release cancels the click.
        if (up && args.button == 1 && target->onClick && PtInRect(&r, p)) {
            detail::RunHandler([&] { target->onClick(); });
        }
    } else if (down) {
        detail::RunHandler([&] { OnMouseDown(args); });
    } else if (up) {
        detail::RunHandler([&] { OnMouseUp(args); });
        RECT client{};
        GetClientRect(Hwnd(), &client);
        // The container's own click follows the same rule: the left button, released within the
        // client area.
        if (args.button == 1 && onClick && PtInRect(&client, p)) {
            detail::RunHandler([&] { onClick(); });
        }
    } else {
        detail::RunHandler([&] { OnMouseMove(args); });
    }
    // The press and the capture end only when no button is still down, so releasing one of two
    // held buttons keeps both.
    if (up && (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
        pressed_ = nullptr;
        if (GetCapture() == Hwnd()) {
            ReleaseCapture();
        }
    }
}

LRESULT Container::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT keyboard = 0;
    if (KeyboardMessage(message, wParam, lParam, keyboard)) {
        return keyboard;
    }
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT: {
        PaintDc paint(Hwnd());
        PaintContent(paint.get(), paint.dirty());
        return 0;
    }
    case WM_TIMER:
    case Timer::kHeldTickMessage:
        // The first timer that owns the tick takes it, and the rest are not asked.
        for (Timer* t : timers_) {
            if (t->OwnsTick(message, wParam, lParam)) {
                t->Tick(message);
                break;
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
        MouseEvent(message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press, so the next message picks its
        // target afresh.
        pressed_ = nullptr;
        return 0;
    case WM_DESTROY:
        for (ChildWindow* c : children_) {
            // The children's windows still exist at this point, so each can save what it needs
            // before it goes.
            c->ParentClosing();
        }
        // The message still reaches Window's own handling after the children are told.
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            // Only in the client area: the program-wide hourglass comes before the container's own
            // cursor, and elsewhere the default handling sets the pointer.
            if (ScreenMousePointer() == MousePointer::Hourglass) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
                return TRUE;
            }
            if (cursor_) {
                SetCursor(cursor_);
                return TRUE;
            }
        }
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

} // namespace forms
