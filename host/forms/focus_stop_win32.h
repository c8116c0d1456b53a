// A tab stop for controls that their container draws (the rows of a choice):
// a window of no size of its own, in the Tab order where it is made, that
// takes the focus and the keys for them. The mouse and the painting stay
// with the drawn controls; the stop tells where its focus is by a focus
// rectangle its owner sets on the container (Container::SetFocusRect), and
// tells a screen reader through its AccessibleSource.
//
//   forms::FocusStop choice{panel};   // made first of what follows it in Tab order
//   choice.SetWantsArrows(true);
//   choice.onKeyDown = [this](forms::Key k) { ... };
//   choice.onGotFocus = [this] { ShowCue(); };
#pragma once

#include <windows.h>

#include "child_window_win32.h"
#include "container_win32.h"

namespace forms {

class FocusStop : public Container, public ChildWindow {
  public:
    explicit FocusStop(Container& parent);
    ~FocusStop() override;

    HWND ControlHwnd() const override { return Hwnd(); }

  protected:
    void CreateIn(HWND parentHwnd) override;
    // It has no place: only the focus.
    void Placed(const RECT&) override {}
};

} // namespace forms
