/*
 * Draws a label's text in its container and, with auto-size on, resizes the control to that text;
 * each setter stores its value and then refits, repaints or both.
 */
#include "label_win32.h"

#include <algorithm>

namespace forms {

Label::Label(Container& container) : Graphic(container) {}

void Label::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    Fit();
    Invalidate();
}

void Label::SetForeColor(COLORREF colour) {
    foreColor_ = colour;
    Invalidate();
}

void Label::SetBackColor(COLORREF colour) {
    backColor_ = colour;
    Invalidate();
}

void Label::SetBackStyle(BackStyle style) {
    backStyle_ = style;
    Invalidate();
}

void Label::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Invalidate();
}

void Label::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

// Only refits: with auto-size off the look is unchanged, since the text wraps at the control's
// width either way.
void Label::SetWordWrap(bool on) {
    wordWrap_ = on;
    Fit();
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    Fit();
}

void Label::SetBorder(bool on) {
    border_ = on;
    Fit();
    Invalidate();
}

void Label::SetFont(const FontDescription& font) {
    // Setting the font it already has neither refits nor repaints.
    if (ownFont_ && *ownFont_ == font) {
        return;
    }
    ownFont_ = font;
    Fit();
    Invalidate();
}

UINT Label::TextFormat() const {
    // The text always wraps at the control's width; word wrap only decides how
    // auto-size grows the control (see Fit).
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    switch (alignment_) {
    case Alignment::Left:
        format |= DT_LEFT;
        break;
    case Alignment::Right:
        format |= DT_RIGHT;
        break;
    case Alignment::Center:
        format |= DT_CENTER;
        break;
    }
    return format;
}

void Label::Fit() {
    if (!autoSize_) {
        return;
    }
    // Two pixels a side for the sunken edge Paint draws; e.g. a 12-pixel line with a border
    // auto-sizes to 16 pixels high.
    int frame = border_ ? 2 : 0;
    WindowDc screen(nullptr);
    Selection keep(screen.get(), FontHandle());
    // An empty caption still keeps the height of one line.
    const std::wstring& text = caption_.empty() ? std::wstring(L" ") : caption_;
    RECT calc{0, 0, 0, 0};
    if (wordWrap_) {
        // Measured at the current width less the frame, never narrower than one pixel; only the
        // height changes.
        calc.right = std::max(Width() - 2 * frame, 1);
        DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &calc,
                  DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
        Move(Left(), Top(), Width(), calc.bottom + 2 * frame);
    } else {
        DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &calc,
                  DT_CALCRECT | DT_NOPREFIX);
        // The empty caption, measured as one space, keeps the line height but gets no width: with
        // a border it becomes 4 pixels wide.
        int width = caption_.empty() ? 0 : calc.right;
        Move(Left(), Top(), width + 2 * frame, calc.bottom + 2 * frame);
    }
}

void Label::Paint(HDC dc) {
    RECT r = rect_;
    if (backStyle_ == BackStyle::Opaque) {
        GdiBrush brush(CreateSolidBrush(backColor_));
        FillRect(dc, &r, brush.get());
    }
    if (border_) {
        // BF_ADJUST shrinks r to inside the edge, so the text is drawn within the border.
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    Selection keep(dc, FontHandle());
    // Background mode and text colour are saved here and put back at the end, leaving the
    // container's DC as it was for the controls drawn after this one.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = GetTextColor(dc);
    int n = static_cast<int>(caption_.size());
    if (enabled_) {
        SetTextColor(dc, foreColor_);
        DrawTextW(dc, caption_.c_str(), n, &r, TextFormat());
    } else {
        // Greyed as the system greys a disabled control's text: etched.
        RECT light = r;
        // The highlight copy one pixel down and to the right, with the grey text drawn over it at
        // r, gives the etched look.
        OffsetRect(&light, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextW(dc, caption_.c_str(), n, &light, TextFormat());
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, caption_.c_str(), n, &r, TextFormat());
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

} // namespace forms
