// An image: a picture drawn by its container, stretched to the control's
// rectangle.
#pragma once

#include <windows.h>

#include "graphic_win32.h"
#include "window_win32.h"
#include "picture_win32.h"

namespace forms {

class Image : public Graphic {
  public:
    explicit Image(Container& container) : Graphic(container) {}
    void SetPicture(PicturePtr picture);
    const PicturePtr& GetPicture() const { return picture_; }

  protected:
    void Paint(HDC dc) override;

  private:
    PicturePtr picture_;
};

} // namespace forms
