// A shape: a rectangle outline drawn by its container.
#pragma once

#include <windows.h>

#include "graphic_win32.h"
#include "window_win32.h"

namespace forms {

class Shape : public Graphic {
  public:
    explicit Shape(Container& container) : Graphic(container) {}
    void SetBorderColor(COLORREF colour);

  protected:
    void Paint(HDC dc) override;
    bool TakesMouse() const override { return false; }

  private:
    COLORREF colour_ = RGB(0, 0, 0);
};

} // namespace forms
