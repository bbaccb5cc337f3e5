// Waiting for an event a test checks: `holds` is asked again and again,
// a few milliseconds apart, until it is true or the time is up.
#pragma once

#include <chrono>
#include <functional>

namespace varnolo::testing {

// What `holds` answered last: true as soon as it holds, false when it still
// did not after `timeout`.
bool waitUntil(const std::function<bool()>& holds,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

} // namespace varnolo::testing
