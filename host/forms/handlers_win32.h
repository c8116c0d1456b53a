// How the layer runs a handler of the program: one at a time through the
// gate (handler_gate.h), exceptions kept from unwinding through the system's
// message dispatch, and ticks that had to wait let through afterwards.
//
//   detail::RunHandler([this] { OnLoad(); });
#pragma once

#include "handler_gate.h"

namespace forms {

class Timer;

namespace detail {

HandlerGate& Gate();

// Called after every handler: lets pending ticks through once the gate is at rest.
void AfterHandler();

// A tick of `timer` may not run now: it runs once the gate is at rest.
void HoldTick(Timer* timer);
// The timer's held tick is no longer wanted (it ran, or the timer went).
void DropTick(Timer* timer);

template <typename F> void RunHandler(F&& handler) {
    Gate().Enter();
    try {
        handler();
    } catch (...) {
        // A failing handler ends there; the program goes on.
    }
    Gate().Leave();
    AfterHandler();
}

} // namespace detail
} // namespace forms
