/*
 * Maps virtual keys to forms keys and keeps a form's keyboard-cue flags: the starting state from
 * the user's setting, updates from WM_UPDATEUISTATE, and the switch to shown cues once a key moves
 * the focus.
 */
#include "keyboard_win32.h"

namespace forms {

std::optional<Key> KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_RETURN:
        return Key::Enter;
    case VK_ESCAPE:
        return Key::Escape;
    case VK_SPACE:
        return Key::Space;
    case VK_UP:
        return Key::Up;
    case VK_DOWN:
        return Key::Down;
    case VK_LEFT:
        return Key::Left;
    case VK_RIGHT:
        return Key::Right;
    }
    return std::nullopt;
}

WORD UpdatedUiState(WORD state, WPARAM wParam) {
    // Only the focus, accelerator and active flags are kept; e.g. UIS_CLEAR with UISF_HIDEFOCUS in
    // the high word takes that one bit out of state and leaves the others.
    const WORD flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE);
    switch (LOWORD(wParam)) {
    case UIS_SET:
        return static_cast<WORD>(state | flags);
    case UIS_CLEAR:
        return static_cast<WORD>(state & ~flags);
    }
    return state;
}

WORD StartingUiState() {
    BOOL always = FALSE;
    // A failing query counts as the setting being off, so the cues start hidden.
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0) && always ? 0 : kCuesHidden;
}

bool FocusCuesShown(HWND window) {
    return window && (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

void KeyboardUsed(HWND window) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (!root) {
        return;
    }
    SendMessageW(root, kFocusKeyMessage, 0, 0);
    if (!FocusCuesShown(root)) {
        SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, kCuesHidden), 0);
    }
}

} // namespace forms
