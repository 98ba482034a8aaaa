#include "boot/app/Boot.h"
#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowMgr.h"
#include "boot/nodes/EnterCityFlowNode.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/assets/LoadHold.h"
#include "engine/loop/Time.h"
#include "game/guide/GuideModel.h"
#include "game/guide/UIGuideTrace.h"
#include "protocol/messages/city.h"
#include "support/play/PlayTest.h"
#include "ui/window/WndMgr.h"

#include <cmath>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test {
namespace {

/// What a slow machine or a slow network does to a new player's first minute: its loads and the server's answers come
/// late, and its frames run long.
struct Slowness
{
    const char* Name;
    /// How many frames each asynchronous load of a path that begins so waits before it goes on.
    int LoadFrames = 0;
    std::string_view HeldPaths;
    float Frame = PlayTest::kFrame;
    /// The game server is silent for as long in every twice as long, and answers late.
    double SilentSeconds = 0;
};

void PrintTo(const Slowness& slowness, std::ostream* out)
{
    *out << slowness.Name;
}

const Slowness kSlownesses[] = {
    {"EveryLoadAFrameLate", 1, ""},
    {"EveryLoadTenFramesLate", 10, ""},
    {"TheWindowsTemplatesTwoSecondsLate", 100, "Assets/Q7/Res/UI/"},
    {"FramesOfAQuarterSecond", 0, "", 0.25f},
    {"LongFramesAndLateLoads", 4, "", 0.2f},
    {"AnswersASecondLate", 0, "", PlayTest::kFrame, 1},
    {"LateAnswersLateLoadsAndLongFrames", 3, "", 0.1f, 1.5},
};

/// A new player boots into the opening of the tutorial on a slow machine. What happens then is normal play, however
/// late it comes: it plays as on a fast one, nothing of it is an error, and an error in the log fails the test.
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
            if (const double silent = GetParam().SilentSeconds; silent > 0) {
                const bool isSilent = std::fmod(m_Played, 2 * silent) < silent;
                if (isSilent != Server.Faults().IsStalled) {
                    Server.SetFaults({.IsStalled = isSilent});
                    m_Silences += isSilent ? 1 : 0;
                }
            }
            PlayFrame(frame);
            m_Played += frame;
        }
        Server.SetFaults({});
    }

    void PlaySlowlyFor(double seconds)
    {
        double played = 0;
        PlaySlowlyUntil([&] { return (played += GetParam().Frame) > seconds; }, seconds + 1);
    }

private:
    std::map<std::string, int, std::less<>> m_FirstAsked;
    double m_Played = 0;

protected:
    /// How often the game server fell silent.
    int m_Silences = 0;
};

// The opening's words, its second conversation and the guide's finger on the build hammer, each of which is a step of
// the guide that lasts while its window is open: a window that still loads is open too.
TEST_P(SlowMachinePlay, TheOpeningLeadsThroughItsConversationsToTheFingerWithoutAnError)
{
    Boot();
    PlaySlowlyUntil([] { return IsInCity(); }, 180);
    for (int conversation = 0; conversation < 2; ++conversation) {
        PlaySlowlyUntil([] { return WindowDriver::IsShown("UIDialog"); }, 120);
        for (int taps = 0; taps < 20 && WindowDriver::IsShown("UIDialog"); ++taps) {
            Player.Tap("UIDialog", "Body");
            PlaySlowlyFor(0.5);
        }
        EXPECT_FALSE(WindowDriver::IsShown("UIDialog"));
    }
    PlaySlowlyUntil([] { return WindowDriver::IsShown("GuideTraceHud"); }, 60);
    PlaySlowlyFor(1);
    Player.Tap("GuideTraceHud", "Btn");
    PlaySlowlyUntil([] { return WindowDriver::IsShown("GuideTraceList"); }, 60);
    EXPECT_TRUE(IsInCity());
    EXPECT_EQ(m_Silences > 3, GetParam().SilentSeconds > 0) << m_Silences;
}

/// A new player, on a machine whose loads come later still, who follows the guide's fingers and taps its words away
/// as fast as they come.
class SlowGuidePlay : public SlowMachinePlay
{
protected:
    void TapThroughDialog()
    {
        PlaySlowlyUntil([] { return WindowDriver::IsShown("UIDialog"); }, 120);
        for (int taps = 0; taps < 20 && WindowDriver::IsShown("UIDialog"); ++taps) {
            Player.Tap("UIDialog", "Body");
            PlaySlowlyFor(0.1);
        }
        EXPECT_FALSE(WindowDriver::IsShown("UIDialog"));
    }

    void FollowFinger(const std::string& trace)
    {
        PlaySlowlyUntil([&] { return WindowDriver::IsShown(trace); }, 60);
        PlaySlowlyFor(1);
        Player.Tap(trace, "Btn");
        PlaySlowlyUntil([&] { return !WindowDriver::IsShown(trace); }, 30);
    }
};

/// The guide of the first home, whose last finger stands on the placing's confirmation.
constexpr int32_t kFirstHome = 2;

const Slowness kLateLoads[] = {
    {"EveryLoadTwentyFramesLate", 20, ""},
    {"EveryLoadFortyFramesLate", 40, ""},
};

// The building that the finger in the build menu puts down for placing opens its ring of buttons once its model has
// come, which the words said meanwhile may not outlast: the finger on the ring's confirmation waits for the ring, where
// it found none, ended the first home's guide without a word and left the player to the next guide's finger.
TEST_P(SlowGuidePlay, TheFingerOnThePlacingsConfirmationWaitsForTheBuildingsRing)
{
    Boot();
    PlaySlowlyUntil([] { return IsInCity(); }, 180);
    TapThroughDialog();
    TapThroughDialog();
    FollowFinger("GuideTraceHud");
    FollowFinger("GuideTraceList");
    TapThroughDialog();
    PlaySlowlyUntil(
        [] { return WindowDriver::IsShown("GuideTraceConfirm") || WindowDriver::IsShown("GuideTraceHall"); }, 60);
    ASSERT_TRUE(WindowDriver::IsShown("GuideTraceConfirm"));
    PlaySlowlyFor(1);
    const auto window = QEL::UI::WndMgr::Get("GuideTraceConfirm").As<Q7::ScriptGame::Guide::UIGuideTrace>();
    ASSERT_TRUE(window && window->IsFingerShown());
    Player.Tap("GuideTraceConfirm", "Btn");
    PlaySlowlyUntil([] { return Q7::ScriptGame::Guide::GuideModel::I().CheckGuideIsFinished(kFirstHome); }, 30);
    EXPECT_EQ(Server.Received<cspb::CreateBuildingReq>().size(), 1U);
}

class SlowCityScenePlay : public PlayTest
{
protected:
    static bool IsEnteringTheCity()
    {
        const base::Ptr<Q7::ScriptCore::BootFlow::FlowContext>& flow =
            Q7::ScriptCore::BootFlow::FlowMgr::FlowContextOb();
        return flow && flow->RunningNode.As<Q7::ScriptCore::BootFlow::EnterCityFlowNode>();
    }
};

// A restart while the city's scene still loads, late: the new run waits for the old load and enters the city, where it
// asked for its own load at once, was refused and failed its boot.
TEST_F(SlowCityScenePlay, ARestartWhileTheCitySceneLoadsLateEntersTheCity)
{
    bool held = true;
    engine::LoadHold::Hook = [&held](std::string_view path) { return held && path.starts_with("Q7_City_"); };
    Boot();
    PlayUntil([] { return IsEnteringTheCity(); }, 60);
    PlayFor(0.5);
    ASSERT_TRUE(QEL::GameSceneMgr::I().IsLoading());
    Q7::ScriptCore::Boot::I()->Restart();
    PlayFor(1);
    held = false;
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(1);
    EXPECT_TRUE(IsInCity());
    EXPECT_EQ(Log.Count("FlowController: RestartFlow, code: Success"), 1);
}

INSTANTIATE_TEST_SUITE_P(EachSlowness, SlowMachinePlay, testing::ValuesIn(kSlownesses),
                         [](const testing::TestParamInfo<Slowness>& info) { return std::string(info.param.Name); });
INSTANTIATE_TEST_SUITE_P(LateLoads, SlowGuidePlay, testing::ValuesIn(kLateLoads),
                         [](const testing::TestParamInfo<Slowness>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace test
