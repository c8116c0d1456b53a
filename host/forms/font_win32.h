// GDI fonts for font descriptions (font_description.h), on the screen.
//
//   forms::CachedFont font;
//   HFONT h = font.Get(desc);        // made on the first call
//   h = font.Get(desc);              // the same description: the same font, no work
#pragma once

#include <windows.h>

#include <utility>

#include "font_description.h"
#include "window_win32.h"

namespace forms {

// A new GDI font for the description, sized for the screen's pixels per inch,
// with the given output quality (NONANTIALIASED_QUALITY for two-valued edges).
GdiFont CreateGdiFont(const FontDescription& desc, DWORD quality = DEFAULT_QUALITY);

// The GDI font of the description last asked for. Asking again for the same
// description allocates nothing: a control that sets its font on every frame
// costs no GDI object.
class CachedFont {
  public:
    // Valid until Get is called with another description or Reset.
    HFONT Get(const FontDescription& desc);
    // Hands the font over, so that it can outlive its replacement's selection.
    GdiFont Take() { return std::move(handle_); }
    HFONT Handle() const { return handle_.get(); }

  private:
    FontDescription desc_;
    GdiFont handle_;
};

} // namespace forms
