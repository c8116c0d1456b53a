// The keyboard on the Win32 side: virtual keys as forms::Key, and the
// keyboard-cue state of a form.
//
// A form hides its focus cues (dotted rectangles) until the keyboard is used
// in it, as Windows' own dialogs do. The state travels as WM_CHANGEUISTATE,
// WM_UPDATEUISTATE and WM_QUERYUISTATE; the forms' windows keep it
// themselves and pass it on to every window inside, the system's controls
// included where the system keeps it for them (under Wine 8 the combo box
// answers that it shows its cues whatever it was told).
#pragma once

#include <windows.h>

#include <optional>

#include "keys.h"

namespace forms {

std::optional<Key> KeyOf(WPARAM virtualKey);

// The keyboard-cue flags a form's windows start with: focus and accelerator
// cues hidden.
inline constexpr WORD kCuesHidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;

// `state` after a WM_UPDATEUISTATE with this wParam.
WORD UpdatedUiState(WORD state, WPARAM wParam);

// Whether `window` shows focus cues now.
bool FocusCuesShown(HWND window);

// A key went down in `window`: its form shows focus cues from now on.
void KeyboardUsed(HWND window);

} // namespace forms
