#include "message_loop_win32.h"

#include <windows.h>

#include "keyboard_win32.h"

namespace forms {
namespace detail {

namespace {

// The keys after which Windows shows focus cues: Tab, the arrows and Alt.
bool MovesTheFocus(const MSG& msg) {
    if (msg.message == WM_SYSKEYDOWN) {
        return true;
    }
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    switch (msg.wParam) {
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        return true;
    }
    return false;
}

void Dispatch(MSG& msg) {
    // Tab and the arrow keys move the focus between the controls of a form
    // (the windows that hold controls carry WS_EX_CONTROLPARENT). A form made
    // the child of another program's window leaves that window alone.
    if (msg.hwnd) {
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (root && GetWindowThreadProcessId(root, nullptr) == GetCurrentThreadId() &&
            (GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
            if (MovesTheFocus(msg)) {
                KeyboardUsed(msg.hwnd);
            }
            if (IsDialogMessageW(root, &msg)) {
                return;
            }
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}
} // namespace

std::optional<int> RunMessageLoop(const std::function<bool()>& keepGoing) {
    MSG msg;
    while (keepGoing()) {
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            return static_cast<int>(msg.wParam);
        }
        if (r < 0) {
            break;
        }
        Dispatch(msg);
    }
    return std::nullopt;
}

void WakeMessageLoop() {
    // The loop tests its condition after every message; a thread message is
    // enough to make it look again.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

} // namespace detail
} // namespace forms
