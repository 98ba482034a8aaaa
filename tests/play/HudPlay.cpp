/*
 * Runs two HUD scenarios in a booted client: one follows the wood counter through a spend and a
 * reward, the other follows a tip and a panic to their windows and on to the panic service. Both
 * enter the city first, then send commands as network messages and play frames until the result
 * shows or a time limit ends the wait. The tests read texts, window states and the service's
 * records, so each check depends on the waits before it.
 */
#include "config/tables/assets.h"
#include "engine/scene/Node.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/RewardAnimCtrl.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/hud/reward/UIReward.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/PanicService.h"
#include "support/play/PlayTest.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cstdint>

namespace test {
namespace {

using Q7::ScriptGame::HudMgr;
using Q7::ScriptGame::FlyIcon::FlyIconMgr;
using Q7::ScriptGame::FlyIcon::UIFlyIcon;
using Q7::ScriptGame::Reward::UIReward;

/// The city with its HUD, and the sandbox's developer commands sent as the GM window sends them.
class HudPlay : public PlayTest
{
protected:
    void EnterCity()
    {
        Boot();
        PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 60);
        PlayFor(1);
    }

    // Each word travels as its own argument, so a text with spaces is passed in pieces. Callers
    // play frames afterwards before they check the effect.
    void Command(std::vector<std::string> words)
    {
        cspb::GMReq request;
        request.args = std::move(words);
        QEL::MessageMgr::Send(request);
    }

    // An empty list gives false, so false means either not started or finished; wait for true
    // first, then for false.
    static bool Flying()
    {
        return std::ranges::any_of(FlyIconMgr::I().FlyIcons(),
                                   [](const base::Ptr<UIFlyIcon>& window) { return window->IsPlaying; });
    }
};

TEST_F(HudPlay, WoodSpentUnderACoverShowsAtOnceAndRewardsFlyToTheirCounters)
{
    EnterCity();
    const std::string before = Player.Text("UIHud", "WoodCount");

    // While the top band is covered, as the build window covers it, wood is spent.
    HudMgr::I().SetHudState(QEL::UI::ScreenArea::Top);
    Command({"addasset", "11140001", "-100"});
    PlayFor(1);
    // One frame only after uncovering, so a counter that was still waiting to update would fail
    // the check.
    HudMgr::I().SetHudState(QEL::UI::ScreenArea::None);
    PlayFrame();
    const std::string spent = Player.Text("UIHud", "WoodCount");
    EXPECT_NE(spent, before);

    Command({"reward", "11140001", "30", "11140005", "20"});
    PlayUntil([&] { return Player.IsShown("UIReward"); }, 10);
    const base::Ptr<UIReward> panel = QEL::UI::WndMgr::Get<UIReward>();
    PlayUntil([&] { return panel->AnimCtrl()->IsFinish(); }, 10);
    Screenshot("hud-rewards");
    Player.Thumb.Tap(base::Vector2(60, 60));
    PlayUntil([&] { return Flying(); }, 5);
    PlayFor(1.2);
    Screenshot("hud-rewards-flying");
    PlayUntil([&] { return !Flying() && !Player.IsShown("UIReward"); }, 10);
    PlayFor(0.6);
    // Compared with the text after the spend: 30 wood back after 100 spent would differ from the
    // first text even if the reward never arrived.
    EXPECT_NE(Player.Text("UIHud", "WoodCount"), spent);
    Screenshot("hud-after-rewards");
}

TEST_F(HudPlay, ATipFloatsItsTextAndAPanicShowsItsDialogAndReachesTheTeam)
{
    EnterCity();
    Command({"tip", "1030101"});
    PlayUntil([&] { return Player.IsShown("UIFloatTips") && Player.Text("UIFloatTips", "Txt") != ""; }, 10);
    EXPECT_EQ(Player.Text("UIFloatTips", "Txt"), "You do not have enough for that.");
    Screenshot("hud-tip");

    Command({"panic", "The", "tide", "table", "broke"});
    PlayUntil([&] { return Player.IsShown("UICommonPopWnd"); }, 10);
    EXPECT_EQ(Player.Text("UICommonPopWnd", "contentBg/Text"), "The tide table broke");
    PlayFor(0.6);
    Screenshot("hud-panic");
    const sandbox::PanicService& team = Servers.Get<sandbox::PanicService>();
    PlayUntil([&] { return !team.Messages().empty(); }, 30);
    ASSERT_EQ(team.Pictures().size(), 1U);
    const std::string picture = team.Pictures().front();
    const std::string link = Servers.Http().Url(sandbox::PanicService::kUploadPath) + picture;
    EXPECT_EQ(team.Messages().front(), "描述:The tide table broke\n截图:" + link);
    // The screen, taller than 540 pixels, is sent squeezed to 960 by 540.
    const std::string png = team.Picture(picture);
    // Width and height fill bytes 16 to 23, so a shorter file must stop the test before they are
    // read.
    ASSERT_GT(png.size(), 24U);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto bigEndian = [&png](size_t at) {
        uint32_t value = 0;
        for (size_t i = at; i < at + 4; ++i) {
            // For 960 the bytes are 0, 0, 3, 192, and 3 * 256 + 192 = 960. Without the unsigned
            // cast, a signed char of 192 would turn negative and set all the higher bits.
            value = (value << 8) | static_cast<unsigned char>(png[i]);
        }
        return value;
    };
    EXPECT_EQ(bigEndian(16), 960U);
    EXPECT_EQ(bigEndian(20), 540U);
}

} // namespace
} // namespace test
