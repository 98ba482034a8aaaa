#include "engine/assets/LoadHold.h"
#include "engine/loop/Time.h"
#include "support/play/PlayTest.h"
#include "ui/window/WndMgr.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test {
namespace {

/// What a slow machine does to a new player's first minute: its loads come late, and its frames run long.
struct Slowness
{
    const char* Name;
    /// How many frames each asynchronous load of a path that begins so waits before it goes on.
    int LoadFrames = 0;
    std::string_view HeldPaths;
    float Frame = PlayTest::kFrame;
};

const Slowness kSlownesses[] = {
    {"EveryLoadAFrameLate", 1, ""},
    {"EveryLoadTenFramesLate", 10, ""},
    {"TheWindowsTemplatesTwoSecondsLate", 100, "Assets/Q7/Res/UI/"},
    {"FramesOfAQuarterSecond", 0, "", 0.25f},
    {"LongFramesAndLateLoads", 4, "", 0.2f},
};

/// A new player boots into the opening of the tutorial on a slow machine. What happens then is normal play, however
/// late it comes: nothing of it is an error, and an error in the log fails the test.
class SlowMachinePlay : public PlayTest, public testing::WithParamInterface<Slowness>
{
protected:
    SlowMachinePlay()
    {
        PlaysTutorial = true;
        const Slowness& slowness = GetParam();
        if (slowness.LoadFrames == 0) {
            return;
        }
        engine::LoadHold::Hook = [this, &slowness](std::string_view path) {
            if (!path.starts_with(slowness.HeldPaths)) {
                return false;
            }
            const auto [asked, _] = m_FirstAsked.try_emplace(std::string(path), engine::Time::FrameCount());
            if (engine::Time::FrameCount() - asked->second < slowness.LoadFrames) {
                return true;
            }
            m_FirstAsked.erase(asked);
            return false;
        };
    }

    /// Plays frames of the case's length until the condition holds, for at most `limit` seconds of the game.
    void PlaySlowlyUntil(const std::function<bool()>& condition, double limit)
    {
        const float frame = GetParam().Frame;
        for (double played = 0; !condition(); played += frame) {
            if (played > limit) {
                throw std::runtime_error("the game did not come to the awaited state in time");
            }
            PlayFrame(frame);
        }
    }

    void PlaySlowlyFor(double seconds)
    {
        double played = 0;
        PlaySlowlyUntil([&] { return (played += GetParam().Frame) > seconds; }, seconds + 1);
    }

private:
    std::map<std::string, int, std::less<>> m_FirstAsked;
};

TEST_P(SlowMachinePlay, TheOpeningPlaysIntoTheCityWithoutAnError)
{
    Boot();
    PlaySlowlyUntil([] { return IsInCity(); }, 180);
    PlaySlowlyUntil([] { return WindowDriver::IsShown("UIDialog"); }, 120);
    PlaySlowlyFor(3);
    // The player taps through the survivors' words, and the guide goes on to its next step.
    for (int taps = 0; taps < 20 && WindowDriver::IsShown("UIDialog"); ++taps) {
        Player.Tap("UIDialog", "Body");
        PlaySlowlyFor(0.5);
    }
    EXPECT_FALSE(WindowDriver::IsShown("UIDialog"));
    PlaySlowlyFor(5);
    EXPECT_TRUE(IsInCity());
}

INSTANTIATE_TEST_SUITE_P(EachSlowness, SlowMachinePlay, testing::ValuesIn(kSlownesses),
                         [](const testing::TestParamInfo<Slowness>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace test
