// What every control shares, with a window of its own or without: its
// container, and its place and size there, in pixels of the container's client
// area or in twips through the container's scale (twips per pixel: 1440 divided
// by the screen's logical pixels per inch).
//
//   label.MoveTwips(120, 240, 1815, 255);    // at 96 dpi: 8, 16, 121 x 17 pixels
//   label.Move(8, 16, 121, 17);              // the same in pixels
//   double w = label.WidthTwips();           // 1815 (whole pixels times the scale)
#pragma once

#include <windows.h>

namespace forms {

class Container;

class Control {
  public:
    explicit Control(Container& container) : container_(container) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Pixels, in the container's client area.
    void Move(int left, int top, int width, int height);
    int Left() const { return rect_.left; }
    int Top() const { return rect_.top; }
    int Width() const { return rect_.right - rect_.left; }
    int Height() const { return rect_.bottom - rect_.top; }
    const RECT& Bounds() const { return rect_; }

    // Twips, through the container's scale; each value to the nearest pixel.
    void MoveTwips(double left, double top, double width, double height);
    double LeftTwips() const;
    double TopTwips() const;
    double WidthTwips() const;
    double HeightTwips() const;

    Container& Parent() const { return container_; }

  protected:
    // The control was given `rect_`; `old` is where it was.
    virtual void Placed(const RECT& old) = 0;

    Container& container_;
    RECT rect_{0, 0, 0, 0};
};

} // namespace forms
