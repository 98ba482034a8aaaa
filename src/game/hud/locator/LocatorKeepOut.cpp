#include "game/hud/locator/LocatorKeepOut.h"

#include "base/object/Immortal.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndMgr.h"

#include <cstdint>
#include <optional>

namespace Q7::ScriptGame {
namespace {

/// A part that takes taps, or an image or text that draws.
bool IsControl(const Node& node)
{
    if (const Ref<QEL::EventTriggerListener> listener = node.GetComponent<QEL::EventTriggerListener>();
        listener && listener->Enabled()) {
        return true;
    }
    const Ref<Graphic> graphic = node.GetComponent<Graphic>();
    if (!graphic || !graphic->Enabled() || graphic->GetColor().a <= 0) {
        return false;
    }
    const Ref<Text> text = graphic.As<Text>();
    return !text || !text->GetText().empty();
}

std::optional<Rect> WorldRectOf(const Node& node)
{
    const RectTransform* const rect = RectTransform::Of(node);
    if (!rect) {
        return std::nullopt;
    }
    const RectTransform::Corners corners = rect->WorldCorners();
    Vector2 min = corners[0].XY();
    Vector2 max = min;
    for (const Vector3& corner : corners) {
        min = Vector2::Min(min, corner.XY());
        max = Vector2::Max(max, corner.XY());
    }
    return Rect(min, max - min);
}

/// What one window keeps the arrows clear of, and the state of the window that it was found in.
struct KeptWindow
{
    Ref<Node> Root;
    std::uint32_t Changes = 0;
    std::uint32_t Pose = 0;
    std::vector<Rect> Areas;
};

struct KeptAreas
{
    std::vector<KeptWindow> Windows;
    std::vector<Rect> All;
};

} // namespace

void LocatorMayCover::RegisterType()
{
    Reflect<LocatorMayCover, Component>("LocatorMayCover");
}

const std::vector<Rect>& LocatorKeepOut::Areas()
{
    auto& kept = base::Immortal<KeptAreas>();
    std::size_t count = 0;
    bool changed = false;
    for (const Ptr<UI::UIWnd>& window : UI::WndMgr::CurUIList()) {
        if (!window || !window->gameObject || !window->IsRenderShown() ||
            window->GetSortOrder() != UI::ESortingOrder::HUD) {
            continue;
        }
        const Node& root = *window->gameObject;
        // Read before the walk, so that whatever changes after it shows in the next look.
        const std::uint32_t changes = root.SubtreeChanges();
        const std::uint32_t pose = root.PoseVersion();
        if (count == kept.Windows.size()) {
            kept.Windows.emplace_back();
        }
        KeptWindow& place = kept.Windows[count++];
        if (place.Root.Get() != &root || place.Changes != changes || place.Pose != pose) {
            place.Root = window->gameObject;
            place.Changes = changes;
            place.Pose = pose;
            place.Areas.clear();
            AddAreas(root, place.Areas);
            changed = true;
        }
    }
    if (count != kept.Windows.size()) {
        kept.Windows.resize(count);
        changed = true;
    }
    if (changed) {
        kept.All.clear();
        for (const KeptWindow& window : kept.Windows) {
            kept.All.insert(kept.All.end(), window.Areas.begin(), window.Areas.end());
        }
    }
    return kept.All;
}

void LocatorKeepOut::AddAreas(const Node& root, std::vector<Rect>& areas)
{
    if (!root.ActiveSelf() || root.GetComponent<LocatorMayCover>()) {
        return;
    }
    if (const Ref<CanvasGroup> group = root.GetComponent<CanvasGroup>();
        group && group->Enabled() && group->Alpha() <= 0) {
        return;
    }
    if (IsControl(root)) {
        if (const std::optional<Rect> area = WorldRectOf(root)) {
            areas.push_back(*area);
        }
    }
    for (const Ptr<Node>& child : root.Children()) {
        AddAreas(*child, areas);
    }
}

} // namespace Q7::ScriptGame
