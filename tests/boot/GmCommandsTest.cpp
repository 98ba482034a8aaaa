/*
 * The GM commands' text handling is checked here: help lines from the server become button
 * metadata and menu paths, argument lists and window input are split into words, and state queries
 * print one line per worker. The parsing tests call static functions on plain strings, while the
 * state queries need the worker fixture with its one-row table.
 */
#include "boot/gm/GmCommands.h"
#include "boot/gm/UIGM.h"
#include "game/hud/HudMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "support/game/WorkerTest.h"

#include <gtest/gtest.h>

#include <cctype>

namespace Q7::ScriptGame::Gm {
namespace {

TEST(GmCommandsTest, HelpLinesBecomeCommandsWithTheirPaths)
{
    // A help line has the parts name, arguments and path, divided by bars. Spaces around the parts
    // are dropped, and the slash in the path parts the module from the label.
    const std::optional<GmButton::CmdMeta> full = GmButton::ParseCmdStr(" buildlv | id:int  lv:int |建筑/升级建筑 ");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->CmdName, "buildlv");
    EXPECT_EQ(full->Args, (std::vector<std::string>{"id:int", "lv:int"}));
    EXPECT_EQ(full->ModName, "建筑");
    EXPECT_EQ(full->ShowStr, "升级建筑");
    EXPECT_EQ(GmButton::PathOf(*full), "服务器gm/建筑/升级建筑");

    // With no slash in the path there is no module, so PathOf puts in the group for built-in
    // commands. A fourth part is ignored, whereas two parts are too few and give no command.
    const std::optional<GmButton::CmdMeta> bare = GmButton::ParseCmdStr("reload||重新加载|ignored");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->Args.empty());
    EXPECT_TRUE(bare->ModName.empty());
    EXPECT_EQ(GmButton::PathOf(*bare), "服务器gm/服务器内置gm/重新加载");

    EXPECT_FALSE(GmButton::ParseCmdStr("two|pieces"));
    EXPECT_EQ(GmButton::ParseGmArgs("a:b junk c:d e"), (std::vector<std::string>{"a:b", "c:d"}));
    // Words of any script, as the server may name its arguments; a colon of its own ends nothing.
    EXPECT_EQ(GmButton::ParseGmArgs("数量:整数  id:int a:b:c x: y:z_1"),
              (std::vector<std::string>{"数量:整数", "id:int", "a:b", "y:z_1"}));
    // The full-width colon does not count as a separator, so no argument is found.
    EXPECT_TRUE(GmButton::ParseGmArgs("等级：整数").empty());
}

TEST(GmCommandsTest, WorkerCommandsAreListedWithTheirCommas)
{
    EXPECT_EQ(GmDefine::WorkerCmd(),
              "Build,Gather,Rest,Meal,Sleeping,SeekHelp,Rescue,EnterHouse,BuildInteraction,Repair,");
}

class GmWorkerStatesTest : public test::WorkerTest
{
protected:
    GmWorkerStatesTest()
        : WorkerTest(R"(
table Worker:
  defaults: {Occupation: WokrerOccupation.Unemployed, Quality: CommonQuality.Common}
  19320001: {}
)")
    {}
};

TEST_F(GmWorkerStatesTest, TheStateQueriesNameEachWorkersState)
{
    AddWorker(7);
    AddWorker(8);
    const std::string body = base::EnumName(Body(7).ActionState());
    // A leading digit would mean that the state was printed as a bare number instead of a name.
    ASSERT_FALSE(body.empty() || std::isdigit(static_cast<unsigned char>(body.front())));
    EXPECT_EQ(GmDefine::ActionStates(), "7:" + body + "\n8:" + base::EnumName(Body(8).ActionState()) + "\n");
    EXPECT_EQ(GmDefine::JobStates(), base::Format("7:{0}\n8:{1}\n", Job(7).JobState(), Job(8).JobState()));
    // The expected job states above come from the same formatter, so this line pins down that it
    // writes names.
    EXPECT_EQ(base::Format("{0}", Worker::WorkerJobState::Sleeping), "Sleeping");
}

TEST(GmCommandsTest, TheHudsCycloneStaysAsItIsOutsideTheFirstCity)
{
    // Neither the exploration sea nor the first city is loaded.
    ASSERT_FALSE(HudMgr::I().StormCycloneHidden());
    GmExploration::HideHudCyclone();
    EXPECT_FALSE(HudMgr::I().StormCycloneHidden());
}

TEST(GmCommandsTest, TheGmWindowSplitsAtEveryKindOfSpace)
{
    EXPECT_EQ(UIGM::Words("addasset\u00A011140000  5 "), (std::vector<std::string>{"addasset", "11140000", "5"}));
    EXPECT_TRUE(UIGM::Words(" \u00A0 ").empty());
}

} // namespace
} // namespace Q7::ScriptGame::Gm
