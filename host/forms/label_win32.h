// A label: text drawn by its container.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "container_win32.h"
#include "font_win32.h"
#include "graphic_win32.h"

namespace forms {

enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class BackStyle { Transparent = 0, Opaque = 1 };

// Text drawn by its container: transparent or opaque background, alignment,
// word wrap, auto-size to the text, greyed when disabled. Until it is given a
// font of its own it uses its container's. A label without mouse handlers, or
// a disabled one, leaves the mouse to its container.
class Label : public Graphic {
  public:
    explicit Label(Container& container);

    void SetCaption(const std::wstring& caption);
    const std::wstring& Caption() const { return caption_; }
    void SetForeColor(COLORREF colour);
    COLORREF ForeColor() const { return foreColor_; }
    void SetBackColor(COLORREF colour);
    void SetBackStyle(BackStyle style);
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetAlignment(Alignment alignment);
    void SetWordWrap(bool on);
    // The control takes the size of its text: with word wrap only its height
    // changes (the width is the wrapping width); without, both do.
    void SetAutoSize(bool on);
    void SetBorder(bool on); // a single line around the text
    void SetFont(const FontDescription& font);
    const FontDescription& Font() const { return ownFont_ ? *ownFont_ : container_.DrawingFont(); }

  protected:
    void Paint(HDC dc) override;
    bool TakesMouse() const override { return enabled_ && Graphic::TakesMouse(); }

  private:
    UINT TextFormat() const;
    void Fit();
    HFONT FontHandle() { return fontHandle_.Get(Font()); }

    std::wstring caption_;
    COLORREF foreColor_ = RGB(0, 0, 0);
    COLORREF backColor_ = RGB(0xC0, 0xC0, 0xC0);
    BackStyle backStyle_ = BackStyle::Transparent;
    bool enabled_ = true;
    Alignment alignment_ = Alignment::Left;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    bool border_ = false;
    std::optional<FontDescription> ownFont_;
    CachedFont fontHandle_;
};

} // namespace forms
