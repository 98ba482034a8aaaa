#include "core/RegisterTypes.h"
#include "engine/RegisterTypes.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "support/Ratio.h"
#include "ui/RegisterTypes.h"
#include "ui/lists/QELLoopListView.h"

namespace QEL::UI {
namespace {

using engine::Node;
using engine::RectTransform;

Ref<Node> AddRect(const Ref<Node>& parent, const char* name, Vector2 size)
{
    Ref<Node> node = Node::Create(name, parent);
    RectTransform& rect = RectTransform::GetOrAdd(*node);
    rect.SetAnchors(Vector2::Zero, Vector2::Zero);
    rect.SetOffsets(Vector2::Zero, size);
    return node;
}

/// A frame in which a list of 600 by 600, of rows 100 high with a gap of 10, is scrolled by 50. It goes up and down
/// the same stretch whatever the count, so that only the count differs.
void ScrollRows(benchmark::State& state, int count)
{
    static const bool kRegistered = [] {
        engine::RegisterTypes();
        RegisterCoreTypes();
        RegisterTypes();
        return true;
    }();
    benchmark::DoNotOptimize(kRegistered);
    const Ref<Node> root = Node::Create("Root");
    root->AddComponent<engine::Canvas>();
    const Ref<Node> view = AddRect(root, "List", {600, 600});
    const Ref<engine::ScrollRect> scrollRect = view->AddComponent<engine::ScrollRect>();
    const Ref<Node> viewport = AddRect(view, "Viewport", {600, 600});
    const Ref<Node> content = AddRect(viewport, "Content", {600, 0});
    scrollRect->Viewport = &RectTransform::GetOrAdd(*viewport);
    scrollRect->Content = &RectTransform::GetOrAdd(*content);
    scrollRect->Inertia = false;

    const Ref<QELLoopListView> list = view->AddComponent<QELLoopListView>();
    ItemPrefabConfData row;
    row.mItemPrefab = AddRect(content, "Row", {600, 100});
    row.mPadding = 10;
    list->mItemPrefabDataList = {row};
    int filled = 0;
    list->InitListView(count, [&filled](QELLoopListView& source, int index) {
        Ref<QELLoopListViewItem> item = source.NewListViewItem("Row");
        item->UserIntData1 = index;
        ++filled;
        return item;
    });
    engine::FrameLoop::Step(0.02f);

    constexpr float kStep = 50;
    constexpr float kStretch = 8000;
    float offset = 0;
    float direction = 1;
    for (auto _ : state) {
        offset += direction * kStep;
        if (offset <= 0 || offset >= kStretch) {
            direction = -direction;
        }
        list->SetScrollOffset(offset);
        engine::FrameLoop::Step(1.0f / 60);
    }
    // Rows that could not be measured would all be shown at once, and a list that never moved would fill nothing.
    if (list->ShownItemCount() > 30 || (state.iterations() > 10 && filled < 30)) {
        state.SkipWithError("the list did not scroll as a list");
    }
    engine::FrameLoop::Shutdown();
}

void HundredThousandRows(benchmark::State& state)
{
    ScrollRows(state, 100'000);
}

void HundredRows(benchmark::State& state)
{
    ScrollRows(state, 100);
}

const bench::Ratio kListScrollGrowth("list_scroll_growth", HundredThousandRows, HundredRows, 1.2);

} // namespace
} // namespace QEL::UI
