/*
 * Keeps the single handler gate and the list of timers whose ticks had to wait; AfterHandler lets
 * them through once the gate is at rest.
 */
#include "handlers_win32.h"

#include <algorithm>
#include <vector>

#include "timer_win32.h"

namespace forms {
namespace detail {

namespace {
HandlerGate g_gate;
std::vector<Timer*> g_held;
} // namespace

HandlerGate& Gate() {
    return g_gate;
}

void HoldTick(Timer* timer) {
    // A timer is held at most once, however many of its ticks had to wait.
    if (std::find(g_held.begin(), g_held.end(), timer) == g_held.end()) {
        g_held.push_back(timer);
    }
}

void DropTick(Timer* timer) {
    g_held.erase(std::remove(g_held.begin(), g_held.end(), timer), g_held.end());
}

void AfterHandler() {
    if (!g_gate.AtRest() || g_held.empty()) {
        return;
    }
    std::vector<Timer*> waiting;
    // Swapped out first, so timers held again while the loop runs land in a fresh list rather than
    // the one being walked.
    waiting.swap(g_held);
    for (Timer* t : waiting) {
        t->LetHeldTickThrough();
    }
}

} // namespace detail
} // namespace forms
