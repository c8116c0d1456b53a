/*
 * Makes GDI fonts sized for the screen's vertical pixels per inch, and keeps the font of the last
 * description asked for.
 */
#include "font_win32.h"

#include <string>

#include "wide_win32.h"

namespace forms {

GdiFont CreateGdiFont(const FontDescription& desc, DWORD quality) {
    WindowDc screen(nullptr);
    // Without a screen DC, 96 pixels per inch is assumed.
    int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    std::wstring name = WidenUtf8(desc.name);
    return GdiFont(
        CreateFontW(-FontHeightPixels(desc.size, dpi), 0, 0, 0, desc.bold ? FW_BOLD : FW_NORMAL,
                    FALSE, FALSE, FALSE, static_cast<DWORD>(desc.charset), OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
}

HFONT CachedFont::Get(const FontDescription& desc) {
    // A new font is made only when none is held or the description has changed.
    if (!handle_ || desc != desc_) {
        handle_ = CreateGdiFont(desc);
        desc_ = desc;
    }
    return handle_.get();
}

} // namespace forms
