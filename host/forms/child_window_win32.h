// A control with a window of its own inside a container (picture box, combo
// box, user control). Its window is made when the container's window is (at
// the form's load, before the load handler), or at once when that exists
// already; a derived class calls CreateIfParentReady() at the end of its
// constructor for that.
//
// The window's own shown and enabled states are named as the platform's, so
// that a control can give itself Visible and Enabled properties of its own
// meaning beside them.
#pragma once

#include <windows.h>

#include "control_win32.h"

namespace forms {

class ChildWindow : public Control {
  public:
    explicit ChildWindow(Container& parent);
    // A derived class destroys its window in its own destructor.
    ~ChildWindow() override;

    // Whether the window is shown (WS_VISIBLE) and takes input (not WS_DISABLED).
    void SetWindowVisible(bool visible);
    bool WindowVisible() const { return visible_; }
    void SetWindowEnabled(bool enabled);
    bool WindowEnabled() const { return enabled_; }

    virtual HWND ControlHwnd() const = 0;

  protected:
    friend class Container;
    // Makes the window inside `parentHwnd`, with rect_, visible_, enabled_.
    virtual void CreateIn(HWND parentHwnd) = 0;
    // The container's window is being destroyed; this one still exists.
    virtual void ParentClosing() {}
    // The container's window went, and this one with it.
    virtual void ParentGone() {}
    // Puts the window at rect_.
    void Placed(const RECT& old) override;
    void CreateIfParentReady();
    DWORD VisibilityStyle() const;

    bool visible_ = true;
    bool enabled_ = true;
};

} // namespace forms
