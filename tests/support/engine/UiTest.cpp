/*
 * Builds the scene that UI tests share and the helpers that add to it. SetUp makes the event
 * system and the root canvas; tests then hang rectangles and images below a canvas and ask HitAt
 * what a pointer would meet there.
 */
#include "support/engine/UiTest.h"

#include "engine/ui/events/CanvasRaycaster.h"

#include <utility>

namespace test {

using namespace engine;

Ref<Canvas> UiTest::AddCanvas(std::string name, int sortingOrder)
{
    const Ref<Node> node = Node::Create(std::move(name));
    Ref<Canvas> canvas = node->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    node->AddComponent<CanvasRaycaster>();
    return canvas;
}

Ref<Node> UiTest::AddRect(const Ref<Node>& parent, std::string name, Rect area)
{
    Ref<Node> node = Node::Create(std::move(name), parent);
    // With both anchors on the parent's bottom left corner, the offsets are plain distances from
    // it: an area at (10, 20) of size 30 x 40 gets the offsets (10, 20) and (40, 60).
    RectOf(node).SetAnchors(Vector2::Zero, Vector2::Zero);
    RectOf(node).SetOffsets(area.Min(), area.Max());
    return node;
}

Ref<Node> UiTest::AddImage(const Ref<Node>& parent, std::string name, Rect area, Color color)
{
    Ref<Node> node = AddRect(parent, std::move(name), area);
    node->AddComponent<Image>()->SetColor(color);
    return node;
}

RectTransform& UiTest::RectOf(const Ref<Node>& node)
{
    return RectTransform::GetOrAdd(*node);
}

std::string UiTest::HitAt(Vector2 point) const
{
    const std::vector<PointerHit> hits = Events->RaycastAll(point);
    // Only the first hit counts; whatever else lies under the point is ignored.
    return hits.empty() ? "" : hits.front().Target->Name;
}

void UiTest::SetUp()
{
    EngineTest::SetUp();
    Events = Node::Create("EventSystem")->AddComponent<EventSystem>();
    Root = AddCanvas("Root")->GetNode();
}

} // namespace test
