#include "support/base/MemoryRoom.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>

namespace test {

std::optional<std::uint64_t> AvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return std::nullopt;
}

std::chrono::milliseconds WaitForMemoryRoom()
{
    if (std::getenv(kNoMemoryWaitVariable) != nullptr) {
        return std::chrono::milliseconds(0);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<int> step(50, 250);
    bool isToldOnce = false;
    for (;;) {
        const std::optional<std::uint64_t> available = AvailableMemory();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (!available || *available >= kMemoryRoomBytes) {
            return waited;
        }
        if (waited >= kMemoryRoomWait) {
            std::cerr << "test: " << (*available >> 20) << " MiB of memory left after " << waited.count()
                      << " ms of waiting for " << (kMemoryRoomBytes >> 20) << "; starting all the same\n";
            return waited;
        }
        if (!isToldOnce) {
            std::cerr << "test: waiting for memory, " << (*available >> 20) << " MiB left\n";
            isToldOnce = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(step(random)));
    }
}

} // namespace test
