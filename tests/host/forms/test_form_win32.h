// What the Wine tests of forms and controls share: the form they draw on and
// read back (borderless, at the screen's top-left corner, out of the
// taskbar, so that a client pixel is a screen pixel), and a pump that runs
// the thread's messages while a test waits.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

#include "form_win32.h"

class TestForm : public forms::Form {
  public:
    TestForm(const wchar_t* title, int widthPixels, int heightPixels) : Form(title) {
        SetBorderStyle(forms::BorderStyle::None);
        SetShowInTaskbar(false);
        Move(0, 0, widthPixels * 15, heightPixels * 15);
    }
};

// Runs the thread's messages until `done` holds or `milliseconds` have
// passed; false when the time ran out first.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(1);
    }
    return true;
}

// Runs the thread's messages for `milliseconds`.
inline void PumpFor(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}
