#include "base/text/Format.h"
#include "boot/loading/BootLoadingView.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "support/play/PlayTest.h"

namespace test {
namespace {

using Q7::ScriptCore::BootLoadingView;

class BootPlay : public PlayTest
{};

TEST_F(BootPlay, TheLoadingViewFadesInAndShowsTheFlowsProgress)
{
    Boot();
    PlayUntil([] { return static_cast<bool>(BootLoadingView::Instance()); }, 10);
    const base::Ref<BootLoadingView> view = BootLoadingView::Instance();
    const base::Ref<engine::CanvasGroup> group = view->GetNode()->GetComponent<engine::CanvasGroup>();
    PlayUntil([&] { return group->Alpha() > 0.99f; }, 2);
    EXPECT_TRUE(view->GetNode()->ActiveInHierarchy());
    PlayUntil([&] { return view->CurrentProgress() >= 50; }, 10);
    EXPECT_LE(view->CurrentProgress(), view->TargetProgress() + 1);
    Screenshot("boot-loading");
}

TEST_F(BootPlay, AColdStartReachesTheCityOnTheSea)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    EXPECT_EQ(CurrentScene(), "Q7_City_01");
    for (const char* node : {"PrepareFlowNode", "EntranceFlowNode", "AssetUpdateFlowNode", "LoginFlowNode",
                             "GameDataLayerFlowNode", "EnterCityFlowNode"}) {
        EXPECT_EQ(Log.Count(base::Concat("controller: BootFlow, node: ", node, ", code: Success")), 1) << node;
    }
    EXPECT_FALSE(BootLoadingView::Instance()->GetNode()->ActiveInHierarchy());
    Screenshot("boot-city");
}

} // namespace
} // namespace test
