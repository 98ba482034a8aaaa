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
#include <unordered_map>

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

/// What the part under a node with children keeps the arrows clear of, and the state of the part that it was found in.
struct KeptPart
{
    Ref<const Node> Root;
    std::uint32_t Changes = 0;
    std::uint32_t Pose = 0;
    std::vector<Rect> Areas;
};

struct KeptAreas
{
    std::vector<KeptWindow> Windows;
    std::vector<Rect> All;
    /// By the part's root: a window in which one text changes is walked down the way to that text only, the parts
    /// beside it taken as they were. Parts whose root is gone are let go once there are twice as many as after the
    /// last such sweep.
    std::unordered_map<const Node*, KeptPart> Parts;
    std::size_t PartsSwept = 0;
};

bool IsLeftOut(const Node& node)
{
    if (!node.ActiveSelf() || node.GetComponent<LocatorMayCover>()) {
        return true;
    }
    const Ref<CanvasGroup> group = node.GetComponent<CanvasGroup>();
    return group && group->Enabled() && group->Alpha() <= 0;
}

void AddOwnArea(const Node& node, std::vector<Rect>& areas)
{
    if (IsControl(node)) {
        if (const std::optional<Rect> area = WorldRectOf(node)) {
            areas.push_back(*area);
        }
    }
}

/// `LocatorKeepOut::AddAreas`, with what a part held taken as it was where neither anything in it changed nor it
/// moved: its rectangles are its nodes' own rectangles in their world poses, which only such a change or move alters.
void AddKeptAreas(const Node& root, std::vector<Rect>& areas, KeptAreas& kept)
{
    if (root.Children().empty()) {
        if (!IsLeftOut(root)) {
            AddOwnArea(root, areas);
        }
        return;
    }
    // Read before the walk, so that whatever changes after it shows in the next look.
    const std::uint32_t changes = root.SubtreeChanges();
    const std::uint32_t pose = root.PoseVersion();
    KeptPart& part = kept.Parts[&root];
    if (part.Root.Get() != &root || part.Changes != changes || part.Pose != pose) {
        part.Root = &root;
        part.Changes = changes;
        part.Pose = pose;
        part.Areas.clear();
        if (!IsLeftOut(root)) {
            AddOwnArea(root, part.Areas);
            // The parts of the map stay where they are while it grows.
            for (const Ptr<Node>& child : root.Children()) {
                AddKeptAreas(*child, part.Areas, kept);
            }
        }
    }
    areas.insert(areas.end(), part.Areas.begin(), part.Areas.end());
}

void SweepParts(KeptAreas& kept)
{
    if (kept.Parts.size() <= 2 * kept.PartsSwept + 64) {
        return;
    }
    std::erase_if(kept.Parts, [](const auto& entry) { return entry.second.Root.Get() != entry.first; });
    kept.PartsSwept = kept.Parts.size();
}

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
            AddKeptAreas(root, place.Areas, kept);
            changed = true;
        }
    }
    if (count != kept.Windows.size()) {
        kept.Windows.resize(count);
        changed = true;
    }
    if (changed) {
        SweepParts(kept);
        kept.All.clear();
        for (const KeptWindow& window : kept.Windows) {
            kept.All.insert(kept.All.end(), window.Areas.begin(), window.Areas.end());
        }
    }
    return kept.All;
}

void LocatorKeepOut::AddAreas(const Node& root, std::vector<Rect>& areas)
{
    if (IsLeftOut(root)) {
        return;
    }
    AddOwnArea(root, areas);
    for (const Ptr<Node>& child : root.Children()) {
        AddAreas(*child, areas);
    }
}

} // namespace Q7::ScriptGame
