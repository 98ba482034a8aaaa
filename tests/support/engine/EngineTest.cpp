#include "support/engine/EngineTest.h"

#include "engine/RegisterTypes.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace test {
namespace {

/// Only a hang reaches this, however busy the machine is.
constexpr std::chrono::seconds kPatience{60};

} // namespace

EngineTest::EngineTest()
{
    engine::RegisterTypes();
}

void EngineTest::Step(float seconds)
{
    TheClock.AdvanceSeconds(seconds);
    engine::FrameLoop::Step(seconds);
}

void EngineTest::StepFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        Step();
    }
}

void EngineTest::RunFor(double seconds, float frame)
{
    for (auto frames = std::lround(std::ceil(seconds / frame - 1e-3)); frames > 0; --frames) {
        Step(frame);
    }
}

void EngineTest::PumpUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the awaited condition never came true");
        }
        Step(0);
        // Leaves the processor to the threads that are being waited for.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void EngineTest::RunUntil(const std::function<bool()>& condition, double limit)
{
    for (double passed = 0; !condition(); passed += kFrame) {
        if (passed > limit) {
            throw std::runtime_error("the awaited condition did not come true in time");
        }
        Step();
    }
}

void EngineTest::TearDown()
{
    engine::FrameLoop::Shutdown();
}

} // namespace test
