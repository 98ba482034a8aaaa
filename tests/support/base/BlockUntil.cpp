#include "support/base/BlockUntil.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace test {

void LiftLimitsOfPeers()
{
    setenv(kHangLimitVariable, std::to_string(kHangLimit.count()).c_str(), 0);
}

void BlockUntil(const std::function<bool()>& condition)
{
    using namespace std::chrono;

    const auto deadline = steady_clock::now() + kHangLimit;
    while (!condition()) {
        if (steady_clock::now() > deadline) {
            throw std::runtime_error("the awaited condition never came true");
        }
        // Leaves the processor to the threads that are being waited for.
        std::this_thread::sleep_for(100us);
    }
}

void AskUntil(const std::function<void()>& ask, const std::function<bool()>& answered,
              const std::function<void(const std::function<bool()>&)>& wait)
{
    using namespace std::chrono;

    auto next = steady_clock::time_point::min();
    wait([&] {
        if (answered()) {
            return true;
        }
        if (steady_clock::now() >= next) {
            ask();
            next = steady_clock::now() + kAskAgainAfter;
        }
        return false;
    });
}

} // namespace test
