/*
 * Turns a client-area mouse message into a MouseEventKind and MouseArgs with the layer's own
 * button and shift codes; any other message is left alone and gives false.
 */
#include "mouse_win32.h"

#include <windowsx.h>

namespace forms {

namespace {

int ShiftState(WPARAM wParam) {
    int shift = 0;
    if (wParam & MK_SHIFT) {
        shift |= 1;
    }
    if (wParam & MK_CONTROL) {
        shift |= 2;
    }
    // Alt is not in the message's wParam, so it is read from the keyboard state; a negative value
    // means the key is down.
    if (GetKeyState(VK_MENU) < 0) {
        shift |= 4;
    }
    return shift;
}

int HeldButtons(WPARAM wParam) {
    int b = 0;
    if (wParam & MK_LBUTTON) {
        b |= 1;
    }
    if (wParam & MK_RBUTTON) {
        b |= 2;
    }
    if (wParam & MK_MBUTTON) {
        b |= 4;
    }
    return b;
}

} // namespace

bool MouseEventOf(UINT message, WPARAM wParam, LPARAM lParam, MouseEventKind& kind,
                  MouseArgs& args) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        kind = MouseEventKind::Down;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        kind = MouseEventKind::Up;
        break;
    case WM_MOUSEMOVE:
        kind = MouseEventKind::Move;
        break;
    default:
        return false;
    }
    args.shift = ShiftState(wParam);
    // GET_X_LPARAM keeps the sign, so positions left of or above the client area come out
    // negative.
    args.x = GET_X_LPARAM(lParam);
    args.y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        args.button = 1;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        args.button = 2;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        args.button = 4;
        break;
    default:
        // A move reports every button held; e.g. left and right down give 1|2 = 3.
        args.button = HeldButtons(wParam);
    }
    return true;
}

} // namespace forms
