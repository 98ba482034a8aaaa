#include "boot/gm/GmCommands.h"
#include "boot/gm/UIGM.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Gm {
namespace {

TEST(GmCommandsTest, HelpLinesBecomeCommandsWithTheirPaths)
{
    const std::optional<GmButton::CmdMeta> full = GmButton::ParseCmdStr(" buildlv | id:int  lv:int |建筑/升级建筑 ");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->CmdName, "buildlv");
    EXPECT_EQ(full->Args, (std::vector<std::string>{"id:int", "lv:int"}));
    EXPECT_EQ(full->ModName, "建筑");
    EXPECT_EQ(full->ShowStr, "升级建筑");
    EXPECT_EQ(GmButton::PathOf(*full), "服务器gm/建筑/升级建筑");

    const std::optional<GmButton::CmdMeta> bare = GmButton::ParseCmdStr("reload||重新加载|ignored");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->Args.empty());
    EXPECT_TRUE(bare->ModName.empty());
    EXPECT_EQ(GmButton::PathOf(*bare), "服务器gm/服务器内置gm/重新加载");

    EXPECT_FALSE(GmButton::ParseCmdStr("two|pieces"));
    EXPECT_EQ(GmButton::ParseGmArgs("a:b junk c:d e"), (std::vector<std::string>{"a:b", "c:d"}));
}

TEST(GmCommandsTest, WorkerCommandsAreListedWithTheirCommas)
{
    EXPECT_EQ(GmDefine::WorkerCmd(),
              "Build,Gather,Rest,Meal,Sleeping,SeekHelp,Rescue,EnterHouse,BuildInteraction,Repair,");
}

TEST(GmCommandsTest, TheGmWindowSplitsAtEveryKindOfSpace)
{
    EXPECT_EQ(UIGM::Words("addasset\u00A011140000  5 "), (std::vector<std::string>{"addasset", "11140000", "5"}));
    EXPECT_TRUE(UIGM::Words(" \u00A0 ").empty());
}

} // namespace
} // namespace Q7::ScriptGame::Gm
