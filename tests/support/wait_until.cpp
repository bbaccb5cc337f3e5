#include "support/wait_until.h"

#include <thread>

namespace varnolo::testing {

bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (holds())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // between two looks
    }
}

} // namespace varnolo::testing
