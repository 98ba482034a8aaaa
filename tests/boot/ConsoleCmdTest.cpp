#include "boot/gm/ConsoleCmd.h"

#include "online/platform/AppInfos.h"
#include "support/core/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Q7::ScriptCore {
namespace {

using testing::Contains;
using testing::EndsWith;

/// Runs one of the console's game commands as the console would, with text words.
void RunCommand(const std::string& name, const std::vector<std::string>& words = {})
{
    const auto& methods = ConsoleCmd::Type().Methods;
    const auto method = std::ranges::find(methods, name, &DebugConosle::ConsoleMethod::Name);
    ASSERT_NE(method, methods.end()) << name;
    std::vector<DebugConosle::ConsoleValue> values(words.begin(), words.end());
    method->Function(values);
}

class ConsoleCmdTest : public testing::Test
{
protected:
    test::LogCapture Log;
};

TEST_F(ConsoleCmdTest, TheTextTestShowsNoKeyForAMissingText)
{
    RunCommand("i18n");
    EXPECT_THAT(Log.Lines("test i18n"), Contains(EndsWith("test i18n \n")));
}

TEST_F(ConsoleCmdTest, TheEnvironmentIsChosenWhateverTheCaseAndAnUnknownOneChangesNothing)
{
    const int before = QEL::AppInfos::EntranceType();
    RunCommand("cenv", {"GOLD"});
    EXPECT_EQ(QEL::AppInfos::EntranceType(), 3);
    RunCommand("cenv", {"dev"});
    EXPECT_EQ(QEL::AppInfos::EntranceType(), 2);
    RunCommand("cenv", {"staging"});
    EXPECT_EQ(QEL::AppInfos::EntranceType(), 2);
    // Each names the environment then in force: the unknown one names the one that stays.
    EXPECT_EQ(Log.Count("SelectEntrance:"), 3);
    EXPECT_EQ(Log.Count("SelectEntrance:" + QEL::AppInfos::Env()), 2);
    QEL::AppInfos::SetEntranceType(before);
}

} // namespace
} // namespace Q7::ScriptCore
