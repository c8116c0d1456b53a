// The keyboard on the Win32 side: virtual keys as forms::Key, and the
// keyboard-cue state of a form.
//
// A form hides its focus cues (dotted rectangles) until the keyboard is used
// in it, as Windows' own dialogs do, unless the user has asked to see them
// always ("Underline keyboard shortcuts and access keys"): then they show from
// the start. The state travels as WM_CHANGEUISTATE,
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

// The keyboard-cue flags for focus and accelerator cues hidden.
inline constexpr WORD kCuesHidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;

// The keyboard-cue flags a form's windows start with: the cues shown when the
// user has asked to see them always, else hidden.
WORD StartingUiState();

// Sent to a form when a key has moved the focus in it (KeyboardUsed); whether
// its cues show is another matter, as the user's setting may show them anyway.
inline constexpr UINT kFocusKeyMessage = WM_APP + 0x3F3;

// `state` after a WM_UPDATEUISTATE with this wParam.
WORD UpdatedUiState(WORD state, WPARAM wParam);

// Whether `window` shows focus cues now.
bool FocusCuesShown(HWND window);

// A key moved the focus in `window`: its form is told so, and shows focus
// cues from now on.
void KeyboardUsed(HWND window);

} // namespace forms
