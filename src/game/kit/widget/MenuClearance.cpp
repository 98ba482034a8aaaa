#include "game/kit/widget/MenuClearance.h"

#include "base/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/pointer/EventTriggerListener.h"

#include <algorithm>
#include <optional>

namespace Q7::ScriptGame {
std::optional<Rect> MenuClearance::ScreenRectOf(const Node& node)
{
    const RectTransform* const rect = RectTransform::Of(node);
    const Canvas* const canvas = Canvas::Above(node);
    if (!rect || !canvas) {
        return std::nullopt;
    }
    const Ref<Camera> camera = canvas->EventCamera();
    std::optional<Vector2> min;
    Vector2 max;
    for (const Vector3& corner : rect->WorldCorners()) {
        const Vector2 point = (camera ? camera->WorldToScreenPoint(corner) : corner).XY();
        min = min ? Vector2::Min(*min, point) : point;
        max = Vector2::Max(max, point);
    }
    return Rect(*min, max - *min);
}

const std::vector<Rect>& KeptButtons::Of(const std::vector<Ref<Node>>& nodes)
{
    m_Rects.clear();
    m_Under.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Ref<Node>& node = nodes[i];
        if (!node || !node->ActiveInHierarchy()) {
            continue;
        }
        Under& under = m_Under[i];
        if (const std::uint32_t changes = node->SubtreeChanges(); under.Root != node || under.Changes != changes) {
            under.Root = node;
            under.Changes = changes;
            under.Buttons.clear();
            for (const Ref<QEL::EventTriggerListener>& button :
                 node->GetComponentsInChildren<QEL::EventTriggerListener>()) {
                under.Buttons.push_back(button->GetNode());
            }
        }
        for (const Ref<Node>& button : under.Buttons) {
            if (!button || !button->ActiveInHierarchy()) {
                continue;
            }
            if (const std::optional<Rect> rect = MenuClearance::ScreenRectOf(*button)) {
                m_Rects.push_back(*rect);
            }
        }
    }
    return m_Rects;
}

namespace {

/// A widget's content stands under its "Root", which the widget's own node only anchors.
std::optional<Rect> ExtentOf(const Node& bubble)
{
    const Ref<Node> root = bubble.Find("Root");
    return MenuClearance::ScreenRectOf(root ? *root : bubble);
}

bool MeetsAny(const Rect& extent, const std::vector<Rect>& buttons)
{
    return std::ranges::any_of(buttons, [&](const Rect& button) { return button.Overlaps(extent); });
}

void SetGivingWay(CanvasGroup& group, bool givingWay)
{
    group.SetAlpha(givingWay ? 0.0f : 1.0f);
    group.BlocksRaycasts = !givingWay;
}

} // namespace

void MenuClearance::Update(const std::vector<Ref<Node>>& menus, const std::vector<Ref<Node>>& bubbles,
                           const std::vector<Rect>& covered)
{
    m_Buttons = m_MenuButtons.Of(menus);
    std::vector<Rect> kept = m_Buttons;
    kept.insert(kept.end(), covered.begin(), covered.end());
    std::vector<Ref<CanvasGroup>> hidden;
    m_Shown.clear();
    for (const Ref<Node>& bubble : bubbles) {
        const std::optional<Rect> extent =
            bubble && bubble->ActiveInHierarchy() ? ExtentOf(*bubble) : std::optional<Rect>();
        if (!extent) {
            continue;
        }
        if (MeetsAny(*extent, kept)) {
            const Ref<CanvasGroup> group = bubble->GetOrAddComponent<CanvasGroup>();
            SetGivingWay(*group, true);
            hidden.push_back(group);
        } else if (CanvasGroup::CombinedAlpha(*bubble) > 0) {
            m_Shown.push_back(*extent);
        }
    }
    for (const Ref<CanvasGroup>& group : m_Hidden) {
        if (group && std::ranges::find(hidden, group) == hidden.end()) {
            SetGivingWay(*group, false);
        }
    }
    m_Hidden = std::move(hidden);
}

void MenuClearance::Clear()
{
    Update({}, {});
}

bool MenuClearance::Crowds(const Node& node) const
{
    const std::optional<Rect> extent = m_Buttons.empty() && m_Shown.empty() ? std::nullopt : ScreenRectOf(node);
    return extent && (MeetsAny(*extent, m_Buttons) || MeetsAny(*extent, m_Shown));
}

void MenuClearance::GiveWay(Node& node, bool givingWay)
{
    const Ref<CanvasGroup> group = givingWay ? node.GetOrAddComponent<CanvasGroup>() : node.GetComponent<CanvasGroup>();
    if (group) {
        SetGivingWay(*group, givingWay);
    }
}

} // namespace Q7::ScriptGame
