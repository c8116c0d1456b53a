// The settings dialog's open and close animations: a caption rectangle that
// grows from the point (StartCursorX, StartCursorY) to the window's frame, and
// shrinks back to that same point when the dialog closes.
#pragma once

#include <windows.h>

void AnimateOpen(HWND window);
void AnimateClose(HWND window);
