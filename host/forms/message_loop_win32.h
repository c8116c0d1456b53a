// The one message loop of the layer: forms::Run() and a modal show both pump
// messages through it, so keyboard focus moves and dispatch are the same in
// both.
#pragma once

#include <functional>
#include <optional>

namespace forms {
namespace detail {

// Pumps this thread's messages while `keepGoing()` holds (it is asked again
// after every message). Returns the exit code when a WM_QUIT ended it.
std::optional<int> RunMessageLoop(const std::function<bool()>& keepGoing);

// Makes a waiting loop look at its condition again.
void WakeMessageLoop();

} // namespace detail
} // namespace forms
