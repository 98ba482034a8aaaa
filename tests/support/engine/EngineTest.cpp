#include "support/engine/EngineTest.h"

#include "engine/RegisterTypes.h"
#include "engine/assets/LoadHold.h"
#include "engine/java/Java.h"
#include "engine/loop/Time.h"
#include "engine/platform/Product.h"
#include "support/base/BlockUntil.h"
#include "support/base/KeptState.h"
#include "support/engine/LateLoads.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace test {
namespace {

// What a test says the installed application is (its version, say) is not the next test's.
[[maybe_unused]] const bool kProductKept =
    KeepForEachTest([] { return [before = engine::Product::Current()] { engine::Product::Current() = before; }; });

// Nor is what it defined on the Java side, whose methods may call into the test: its classes and the activity go as
// the test ends, however it ended.
[[maybe_unused]] const bool kJavaForgotten = KeepForEachTest([] { return [] { engine::Java::Reset(); }; });

// Nor are the loads that it held back.
[[maybe_unused]] const bool kLoadHoldKept = KeepValueForEachTest(engine::LoadHold::Hook);

/// With Q7_LOADS_LATE=N in the environment, every asynchronous load of a test that holds none itself comes N frames
/// late, as on a slow machine; a run of a suite so shows what a late load does to it.
void HoldEveryLoad()
{
    const char* text = std::getenv("Q7_LOADS_LATE");
    const std::string_view value = text == nullptr ? "" : text;
    int frames = 0;
    std::from_chars(value.data(), value.data() + value.size(), frames);
    if (frames <= 0) {
        return;
    }
    engine::LoadHold::Hook = LateLoads{frames};
}

} // namespace

bool LateLoads::operator()(std::string_view path) const
{
    const auto [asked, _] = FirstAsked->try_emplace(std::string(path), engine::Time::FrameCount());
    if (engine::Time::FrameCount() - asked->second < Frames) {
        return true;
    }
    FirstAsked->erase(asked);
    return false;
}

bool LoadsStandAsInANewTest()
{
    return !engine::LoadHold::Hook || engine::LoadHold::Hook.target<LateLoads>() != nullptr;
}

EngineTest::EngineTest()
{
    engine::RegisterTypes();
    HoldEveryLoad();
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
    BlockUntil([&] {
        const bool holds = condition();
        if (!holds) {
            Step(0);
        }
        return holds;
    });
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

EngineTest::~EngineTest()
{
    // Else the next test would go on in this run of the engine, among its scenes and whatever they hold.
    if (!m_RunEnded) {
        ADD_FAILURE() << "the run of the engine had not ended: the fixture's constructor threw, or an override of "
                         "TearDown did not call the tear-down of the fixture that it derives from";
        engine::FrameLoop::Shutdown();
    }
}

void EngineTest::TearDown()
{
    engine::FrameLoop::Shutdown();
    m_RunEnded = true;
}

} // namespace test
