/*
 * Runs a container's window timer whose system id is the Timer's own address, so each Timer on one
 * window has its own id, and OwnsTick matches WM_TIMER by wParam and a let-through held tick by
 * lParam. SetInterval and SetEnabled go through Arm, which starts, restarts or kills the system
 * timer based on the enabled flag, the interval and whether the window exists. Fire passes each
 * tick through the handler gate. A refused tick is held once and comes back as kHeldTickMessage
 * after LetHeldTickThrough posts it.
 */
#include "timer_win32.h"

#include "container_win32.h"
#include "handlers_win32.h"

namespace forms {

Timer::Timer(Container& owner) : owner_(owner) {
    owner_.Add(this);
}

Timer::~Timer() {
    Disarm();
    owner_.Remove(this);
    detail::DropTick(this);
}

void Timer::SetInterval(unsigned milliseconds) {
    if (milliseconds == interval_) {
        return;
    }
    interval_ = milliseconds;
    Arm();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Arm();
}

void Timer::Arm() {
    HWND hwnd = owner_.Hwnd();
    if (hwnd && enabled_ && interval_ > 0) {
        // SetTimer with an id already in use on the window replaces that timer, so a new interval
        // takes effect at once.
        armed_ = SetTimer(hwnd, reinterpret_cast<UINT_PTR>(this), interval_, nullptr) != 0;
    } else {
        Disarm();
    }
}

void Timer::Disarm() {
    if (armed_) {
        if (HWND hwnd = owner_.Hwnd()) {
            KillTimer(hwnd, reinterpret_cast<UINT_PTR>(this));
        }
        armed_ = false;
    }
    held_ = false;
}

void Timer::WindowGone() {
    // The system timer ended with the window, so there is nothing to kill.
    armed_ = false;
    held_ = false;
}

bool Timer::OwnsTick(UINT message, WPARAM wParam, LPARAM lParam) const {
    return message == WM_TIMER ? reinterpret_cast<UINT_PTR>(this) == wParam
                               : reinterpret_cast<LPARAM>(this) == lParam;
}

void Timer::Tick(UINT message) {
    if (message == WM_TIMER) {
        Fire();
    } else if (held_) {
        Arm(); // the period starts again from the tick that waited
        Fire();
    }
}

void Timer::LetHeldTickThrough() {
    HWND hwnd = owner_.Hwnd();
    if (hwnd && held_) {
        PostMessageW(hwnd, kHeldTickMessage, 0, reinterpret_cast<LPARAM>(this));
    } else {
        held_ = false;
    }
}

void Timer::Fire() {
    if (!armed_ || !enabled_) {
        held_ = false;
        return;
    }
    // The gate keeps a tick out of any running handler and out of this timer's
    // own handler; such a tick waits and runs once when the gate is at rest.
    if (!detail::Gate().MayTick(owner_.Level(), running_)) {
        if (!held_) {
            held_ = true;
            detail::HoldTick(this);
        }
        return;
    }
    if (held_) {
        held_ = false;
        detail::DropTick(this);
    }
    running_ = true;
    detail::RunHandler([this] {
        if (onTick) {
            onTick();
        }
    });
    running_ = false;
}

} // namespace forms
