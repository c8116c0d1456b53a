// The form the Wine tests draw on and read back: borderless, at the screen's
// top-left corner, out of the taskbar, so that a client pixel is a screen
// pixel.
#pragma once

#include "form_win32.h"

class TestForm : public forms::Form {
  public:
    TestForm(const wchar_t* title, int widthPixels, int heightPixels) : Form(title) {
        SetBorderStyle(forms::BorderStyle::None);
        SetShowInTaskbar(false);
        Move(0, 0, widthPixels * 15, heightPixels * 15);
    }
};
