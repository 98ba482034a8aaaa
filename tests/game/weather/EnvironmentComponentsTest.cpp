/*
 * Drives the water of a screen effect through a drop-down's values. The tool gets its drop-down
 * and a profile holding the water before its first frame, and the test then reads the flag on the
 * same water object.
 */
#include "game/weather/EnvironmentComponents.h"
#include "engine/render/Volume.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Dropdown.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

using EnvironmentComponents = test::CoreTest;

TEST_F(EnvironmentComponents, TheTestDropDownSwitchesTheScreensWaterOnForItsEvenValuesAndLeavesOthersAlone)
{
    const Ref<Node> node = Node::Create("GameTest");
    const Ref<engine::Dropdown> dropDown = node->AddComponent<engine::Dropdown>();
    dropDown->SetOptions({"0", "1", "2", "3", "4", "5"});
    const Ref<GameTest> tool = node->AddComponent<GameTest>();
    tool->DropDown = dropDown;
    tool->m_ScreenWater = New<engine::VolumeProfile>();
    const Ptr<engine::ScreenWater> water = New<engine::ScreenWater>();
    tool->m_ScreenWater->Components.push_back(water);
    Step();

    struct Case
    {
        int value;
        bool enabled;
    };
    // From a screen without water, a value out of the range keeps it as it is.
    for (const Case c : {Case{2, true}, Case{1, false}, Case{4, false}, Case{0, true}, Case{5, true}, Case{3, false}}) {
        // The cases share one water, so their order counts: 4 keeps the off left by 1, and 5 keeps
        // the on left by 0.
        dropDown->SetValue(c.value);
        EXPECT_EQ(water->Enable, c.enabled) << c.value;
    }
}

} // namespace
} // namespace Q7::ScriptGame
