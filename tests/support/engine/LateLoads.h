#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace test {

/// The hold that Q7_LOADS_LATE=N in the environment puts on every load of a test on the engine's fixture that holds
/// none itself: each load waits N frames, counted from the frame in which it first waited.
struct LateLoads
{
    int Frames;
    std::shared_ptr<std::map<std::string, int, std::less<>>> FirstAsked =
        std::make_shared<std::map<std::string, int, std::less<>>>();

    bool operator()(std::string_view path) const;
};

/// Whether the loads are held as every test on the engine's fixture begins: by nothing, or by Q7_LOADS_LATE's hold
/// alone, so that a check of what a test left behind holds in the runs with loads late too.
bool LoadsStandAsInANewTest();

} // namespace test
