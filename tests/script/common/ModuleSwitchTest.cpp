/*
 * Checks how switch values are resolved and announced. A default depends on the entrance type
 * until a value is set, and switches that depend on the GM system are announced again when it
 * comes on. The switches are static, so callbacks must be taken off after a test.
 */
#include "script/settings/ModuleSwitch.h"
#include "online/platform/AppInfos.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

class ModuleSwitchTest : public test::CoreTest
{
protected:
    void TearDown() override
    {
        // The callbacks capture vectors local to a test, so one left registered would write to
        // dead objects at the next change.
        for (const SwitchKey key : {SwitchKey::GmFpsEnable, SwitchKey::GmSystemEnable, SwitchKey::LogEnable}) {
            ModuleSwitch::UnRegisterValueChangeCb(key);
        }
        CoreTest::TearDown();
    }
};

TEST_F(ModuleSwitchTest, TheDefaultsFollowTheEnvironmentUntilASwitchIsSet)
{
    AppInfos::SetEntranceType(3);
    EXPECT_TRUE(ModuleSwitch::Get(SwitchKey::LogEnable));
    EXPECT_TRUE(ModuleSwitch::Get(SwitchKey::LogAppenderFile));
    EXPECT_FALSE(ModuleSwitch::Get(SwitchKey::LogAppenderUdp));
    EXPECT_FALSE(ModuleSwitch::Get(SwitchKey::GmSystemEnable));

    AppInfos::SetEntranceType(2);
    EXPECT_TRUE(ModuleSwitch::Get(SwitchKey::LogAppenderUdp));
    EXPECT_TRUE(ModuleSwitch::Get(SwitchKey::SDKAnalyticsTestFlag));

    ModuleSwitch::Set(SwitchKey::LogAppenderUdp, false);
    AppInfos::SetEntranceType(1);
    // The explicit false holds although the entrance type changed after it was set.
    EXPECT_FALSE(ModuleSwitch::Get(SwitchKey::LogAppenderUdp));
}

TEST_F(ModuleSwitchTest, TheGmPanelBringsTheSwitchesThatDependOnItBack)
{
    std::vector<bool> fps;
    std::vector<bool> panel;
    ModuleSwitch::Set(SwitchKey::GmFpsEnable, true);
    ModuleSwitch::RegisterValueChangeCb(SwitchKey::GmFpsEnable, [&](bool on) { fps.push_back(on); }, true);
    // The switch was set on, but its callback stays silent while the GM system is off.
    EXPECT_TRUE(fps.empty());

    ModuleSwitch::Set(SwitchKey::GmSystemEnable, true);
    EXPECT_THAT(fps, testing::ElementsAre(true));
    // Registering a switch that is on sets it again, and with it what depends on it.
    ModuleSwitch::RegisterValueChangeCb(SwitchKey::GmSystemEnable, [&](bool on) { panel.push_back(on); }, true);
    EXPECT_THAT(panel, testing::ElementsAre(true));
    EXPECT_THAT(fps, testing::ElementsAre(true, true));

    ModuleSwitch::Set(SwitchKey::GmSystemEnable, false);
    EXPECT_THAT(panel, testing::ElementsAre(true, false));
    // Turning the system off tells its own callback only; the dependent switch hears no false.
    EXPECT_THAT(fps, testing::ElementsAre(true, true));
}

} // namespace
} // namespace Q7::ScriptCore
