/*
 * The limits that the module creation node hands to the actor caches are read through CacheLimits,
 * once with a settings asset put into its singleton and once without. In the second case the
 * lookup fails with a logged error and the defaults step in.
 */
#include "boot/nodes/ModuleCreateFlowNode.h"

#include "core/singleton/SingletonConfig.h"
#include "script/settings/CacheSystemConfig.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptCore::BootFlow {
namespace {

using QEL::SingletonConfig;

class ModuleCreateFlowNodeTest : public test::CoreTest
{
protected:
    void TearDown() override
    {
        // The settings singleton is shared by the whole process, so the test's values must not
        // stay behind for the next test.
        SingletonConfig<CacheSystemConfig>::Set(nullptr);
        CoreTest::TearDown();
    }
};

TEST_F(ModuleCreateFlowNodeTest, TheActorCachesTakeTheirLimitsFromTheSettingsOrTheDefaultsWithoutThem)
{
    const base::Ptr<CacheSystemConfig> settings = base::New<CacheSystemConfig>();
    // Four different values, so that two limits swapped in the copying would show.
    settings->ActorTypeMaxCount = 3;
    settings->ActorElementMaxCount = 4;
    settings->ActiveActorTypeMaxCount = 5;
    settings->ActiveActorElementMaxCount = 6;
    SingletonConfig<CacheSystemConfig>::Set(settings);
    ActorCacheConfig limits = ModuleCreateFlowNode::CacheLimits();
    EXPECT_EQ(limits.ActorTypeMaxCount, 3);
    EXPECT_EQ(limits.ActorElementMaxCount, 4);
    EXPECT_EQ(limits.ActiveActorTypeMaxCount, 5);
    EXPECT_EQ(limits.ActiveActorElementMaxCount, 6);

    // An install without the settings still starts, with the caches' defaults.
    test::ExpectError("asset not exist: " + SingletonConfig<CacheSystemConfig>::AssetPath());
    // Clearing the singleton makes the next read look for the asset, which this test does not
    // provide; the error has to be expected before that.
    SingletonConfig<CacheSystemConfig>::Set(nullptr);
    limits = ModuleCreateFlowNode::CacheLimits();
    EXPECT_EQ(Log.Count("Can not find " + SingletonConfig<CacheSystemConfig>::AssetPath()), 1);
    EXPECT_EQ(limits.ActorTypeMaxCount, 20);
    EXPECT_EQ(limits.ActorElementMaxCount, 50);
    EXPECT_EQ(limits.ActiveActorTypeMaxCount, 20);
    EXPECT_EQ(limits.ActiveActorElementMaxCount, 50);
}

} // namespace
} // namespace Q7::ScriptCore::BootFlow
