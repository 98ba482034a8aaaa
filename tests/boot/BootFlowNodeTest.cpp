/*
 * Checks that registering the boot switches applies their present values at once to the log,
 * console, SDK log and analytics settings, and that later changes reach the same settings. These
 * settings are process-wide, so each test fixes the entrance type and starting values before
 * RegisterSwitch, and the fixture puts the state back afterwards.
 */
#include "boot/nodes/BootFlowNode.h"
#include "core/log/D.h"
#include "online/analytics/SDKStatistics.h"
#include "online/platform/AppInfos.h"
#include "script/settings/ModuleSwitch.h"
#include "sdk/util/LogUtil.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptCore::BootFlow {
namespace {

class BootSwitchTest : public test::CoreTest
{
protected:
    void TearDown() override
    {
        // The callbacks are removed first, so that nothing they react to can undo the resets below
        // or reach into the next test.
        for (const SwitchKey key : {SwitchKey::LogEnable, SwitchKey::LogConsoleEnable, SwitchKey::LogAppenderUdp,
                                    SwitchKey::LogAppenderFile, SwitchKey::LogAppenderS3, SwitchKey::SDKLogEnable,
                                    SwitchKey::SDKAnalyticsDebug, SwitchKey::SDKAnalyticsTestFlag}) {
            ModuleSwitch::UnRegisterValueChangeCb(key);
        }
        // What the switches' reactions changed, as a new process finds it; the stored switches go with the test's
        // profile.
        QEL::D::Start();
        QEL::D::ConsoleEnable = false;
        ZUB::LogUtil::SetInternalLogEnable(false);
        QEL::AppInfos::DebugAnalytics = false;
        QEL::SDKStatistics::SetTestFlagProperty(0);
        CoreTest::TearDown();
    }
};

TEST_F(BootSwitchTest, TheLogStartsAsTheSwitchesSayAndFollowsThemAfterwards)
{
    // The entrance type decides the defaults of switches that are not stored, so it has to be set
    // before RegisterSwitch.
    QEL::AppInfos::SetEntranceType(1);
    ModuleSwitch::Set(SwitchKey::SDKLogEnable, true);
    // Turned on although its switch is off, so that the false expected below proves that
    // registering also writes the off value.
    QEL::AppInfos::DebugAnalytics = true;

    BootFlowNode::RegisterSwitch();
    // The beta defaults, the stored switch, and a switch that is off undoing what was on before.
    EXPECT_TRUE(QEL::D::IsStarted());
    EXPECT_TRUE(QEL::D::ConsoleEnable);
    EXPECT_EQ(QEL::SDKStatistics::TestFlagProperty(), 1);
    EXPECT_TRUE(ZUB::LogUtil::GetInternalLogEnable());
    EXPECT_FALSE(QEL::AppInfos::DebugAnalytics);

    // Each switch goes to the opposite of the state just checked, so each expectation below can
    // hold only if the change was followed.
    ModuleSwitch::Set(SwitchKey::SDKAnalyticsTestFlag, false);
    ModuleSwitch::Set(SwitchKey::LogConsoleEnable, false);
    ModuleSwitch::Set(SwitchKey::SDKAnalyticsDebug, true);
    ModuleSwitch::Set(SwitchKey::LogEnable, false);
    EXPECT_EQ(QEL::SDKStatistics::TestFlagProperty(), 0);
    EXPECT_FALSE(QEL::D::ConsoleEnable);
    EXPECT_TRUE(QEL::AppInfos::DebugAnalytics);
    EXPECT_FALSE(QEL::D::IsStarted());
}

TEST_F(BootSwitchTest, AGoldBuildLogsToItsFileAlone)
{
    QEL::AppInfos::SetEntranceType(3);
    // Both start on, because a default of off would otherwise pass without registering having done
    // anything.
    QEL::SDKStatistics::SetTestFlagProperty(1);
    QEL::D::ConsoleEnable = true;

    BootFlowNode::RegisterSwitch();
    EXPECT_TRUE(QEL::D::IsStarted());
    EXPECT_FALSE(QEL::D::ConsoleEnable);
    EXPECT_EQ(QEL::SDKStatistics::TestFlagProperty(), 0);
    EXPECT_FALSE(ZUB::LogUtil::GetInternalLogEnable());
}

} // namespace
} // namespace Q7::ScriptCore::BootFlow
