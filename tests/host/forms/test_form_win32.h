// What the Wine tests of forms and controls share: the form they draw on and
// read back (borderless, at the screen's top-left corner, out of the
// taskbar, so that a client pixel is a screen pixel), a pump that runs the
// thread's messages while a test waits, and a picture's pixels read back.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "form_win32.h"
#include "handles_win32.h"
#include "picture_win32.h"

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

// The picture's pixels, top row first, 0x00RRGGBB each (the top byte as the
// bitmap holds it).
inline std::vector<std::uint32_t> PicturePixels(const forms::Picture& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -picture.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.Width()) *
                                      static_cast<std::size_t>(picture.Height()));
    orvanel::WindowDc screen(nullptr);
    GetDIBits(screen.get(), picture.Handle(), 0, static_cast<UINT>(picture.Height()), pixels.data(),
              &info, DIB_RGB_COLORS);
    return pixels;
}
