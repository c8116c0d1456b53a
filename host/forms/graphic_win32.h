// A control without a window of its own (label, image, shape): its container
// draws it, in the order the controls were made, over the container's own
// picture, and hands it the mouse events over its rectangle.
//
// A control with no mouse handler of its own lets the mouse through: its
// container gets the events, as if the control were not there (a caption
// over a button leaves the button its clicks).
#pragma once

#include <windows.h>

#include <functional>

#include "control_win32.h"
#include "mouse_win32.h"

namespace forms {

class Graphic : public Control {
  public:
    explicit Graphic(Container& container);
    ~Graphic() override;

    void SetVisible(bool visible);
    bool Visible() const { return visible_; }

    // Mouse events over the control (positions relative to it). While it has
    // one of them, the control takes the mouse from its container.
    std::function<void(const MouseArgs&)> onMouseDown;
    std::function<void(const MouseArgs&)> onMouseMove;
    std::function<void(const MouseArgs&)> onMouseUp;
    std::function<void()> onClick;

  protected:
    friend class Container;
    virtual void Paint(HDC dc) = 0;
    // Whether the mouse events over the control are its own.
    virtual bool TakesMouse() const;
    void Placed(const RECT& old) override;
    // Redraws the control's rectangle in the container.
    void Invalidate() const;

    bool visible_ = true;
};

} // namespace forms
