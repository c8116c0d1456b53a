// Mouse events as forms and controls receive them.
#pragma once

#include <windows.h>

namespace forms {

// Button codes of mouse events: 1 left, 2 right, 4 middle (for a move, the
// buttons held). Shift codes: 1 Shift, 2 Ctrl, 4 Alt. Positions in pixels,
// relative to whatever receives the event.
struct MouseArgs {
    int button = 0;
    int shift = 0;
    int x = 0;
    int y = 0;
};

enum class MouseEventKind { Down, Move, Up };

// The event a mouse message of a window's client area stands for, with its
// arguments in that window's client coordinates. False for other messages.
bool MouseEventOf(UINT message, WPARAM wParam, LPARAM lParam, MouseEventKind& kind,
                  MouseArgs& args);

} // namespace forms
