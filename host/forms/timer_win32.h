// A window timer of a container: ticks every Interval() ms while Enabled() and
// the container's window exists. An interval of 0 never ticks.
//
//   forms::Timer Watch{*this};           // a member of the form
//   Watch.SetInterval(100);
//   Watch.SetEnabled(true);              // starts when the window exists
//   Watch.onTick = [this] { OnWatch(); };
//
// A tick never runs inside another handler or inside itself: such a tick
// waits and runs once when the handlers have returned (handler_gate.h).
#pragma once

#include <windows.h>

#include <functional>

namespace forms {

class Container;

class Timer {
  public:
    explicit Timer(Container& owner);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetInterval(unsigned milliseconds);
    unsigned Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    std::function<void()> onTick;

    // The handlers have returned (handlers_win32.h): a held tick may run now.
    void LetHeldTickThrough();

    // A held tick let through arrives as this message (lParam: the timer).
    static constexpr UINT kHeldTickMessage = WM_APP + 0x3F0;

  private:
    friend class Container;
    void Arm();
    void Disarm();
    // The container's window went, and the system's timer with it.
    void WindowGone();
    bool OwnsTick(UINT message, WPARAM wParam, LPARAM lParam) const;
    // WM_TIMER or a held tick let through arrived.
    void Tick(UINT message);
    void Fire();

    Container& owner_;
    unsigned interval_ = 0;
    bool enabled_ = false;
    bool armed_ = false;
    bool running_ = false;
    bool held_ = false;
};

} // namespace forms
