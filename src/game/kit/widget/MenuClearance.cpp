/*
 * Keeps bubbles from overlapping menu buttons and covered bands by comparing rectangles in screen
 * pixels. Update undoes its earlier moves, measures the buttons, then takes the bubbles in turn:
 * one that takes taps and meets a band is moved if a way is found, and one that still meets a
 * button or band is faded. At the end it brings back the bubbles faded last time but not now. The
 * buttons and shown extents it stores are what Crowds tests against until the next update.
 */
#include "game/kit/widget/MenuClearance.h"

#include "base/math/Rect.h"
#include "core/quality/GameQuality.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/pointer/EventTriggerListener.h"

#include <algorithm>
#include <optional>

namespace Q7::ScriptGame {
namespace {

/// The rectangle on the screen of a laid-out node, each corner projected by `project` through the canvas's camera.
template <typename Project>
std::optional<Rect> RectOnScreen(const Node& node, const Project& project)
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
        const Vector2 point = project(camera.Get(), corner).XY();
        min = min ? Vector2::Min(*min, point) : point;
        max = Vector2::Max(max, point);
    }
    return Rect(*min, max - *min);
}

} // namespace

std::optional<Rect> MenuClearance::ScreenRectOf(const Node& node)
{
    return RectOnScreen(node, [](const Camera* camera, const Vector3& corner) {
        // Without a camera the corner's own coordinates already count as pixels.
        return camera ? camera->WorldToScreenPoint(corner) : corner;
    });
}

std::optional<Rect> MenuClearance::ScreenRectOf(const Node& node, ScreenProjectors& projectors)
{
    return RectOnScreen(node, [&](const Camera* camera, const Vector3& corner) {
        const ScreenProjector* const projector = projectors.Of(camera);
        return projector ? projector->WorldToScreenPoint(corner) : corner;
    });
}

const std::vector<Rect>& KeptButtons::Of(const std::vector<Ref<Node>>& nodes, ScreenProjectors* projectors)
{
    // The result is a reference to this member, so the next call overwrites what an earlier caller
    // still holds.
    m_Rects.clear();
    // The cache goes by position in the list: a node that comes at another index than last time is
    // searched again.
    m_Under.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Ref<Node>& node = nodes[i];
        if (!node || !node->ActiveInHierarchy()) {
            continue;
        }
        Under& under = m_Under[i];
        // Comparing the root as well as the count matters, since another node in this slot could
        // have the same count of changes.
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
            // Checked in every call, apart from the cached list, so that a button that is hidden
            // now adds no rectangle.
            if (!button || !button->ActiveInHierarchy()) {
                continue;
            }
            if (const std::optional<Rect> rect = projectors ? MenuClearance::ScreenRectOf(*button, *projectors)
                                                            : MenuClearance::ScreenRectOf(*button)) {
                m_Rects.push_back(*rect);
            }
        }
    }
    return m_Rects;
}

namespace {

/// A widget's content stands under its "Root", which the widget's own node only anchors.
std::optional<Rect> ExtentOf(const Node& bubble, ScreenProjectors& projectors)
{
    const Ref<Node> root = bubble.Find("Root");
    return MenuClearance::ScreenRectOf(root ? *root : bubble, projectors);
}

bool MeetsAny(const Rect& extent, const std::vector<Rect>& buttons)
{
    return std::ranges::any_of(buttons, [&](const Rect& button) { return button.Overlaps(extent); });
}

/// How far off a band a moved bubble stands, in pixels, so that a tap at its rim does not land on the band.
constexpr float kGap = 4;
/// How many bands a bubble is moved off in turn, as in a corner between the top band and a side panel.
constexpr int kMostMoves = 3;

bool TakesTaps(const Node& bubble)
{
    return std::ranges::any_of(bubble.GetComponentsInChildren<QEL::EventTriggerListener>(),
                               [](const Ref<QEL::EventTriggerListener>& listener) { return listener->Enabled(); });
}

/// The shortest of the moves that take the extent off every covered area and keep it on the screen, each step off
/// one area that it meets then; none when no such move is found.
std::optional<Vector2> WayOff(const Rect& extent, const std::vector<Rect>& covered, const Rect& screen)
{
    // Depth-first search over chains of moves. For an extent of x 90 to 110 and a band of x 100 to
    // 200 that spans the screen's height and reaches its right edge, the way found is 14 to the
    // left: 100 - 4 - 110 = -14, which puts the extent at x 76 to 96.
    std::optional<Vector2> best;
    const auto search = [&](const auto& self, Vector2 moved, int depth) -> void {
        // A chain already as long as the best one is cut, which also makes the first of two equal
        // ways win.
        if (best && moved.Magnitude() >= best->Magnitude()) {
            return;
        }
        const Rect at(extent.Min() + moved, extent.Size());
        const auto met = std::ranges::find_if(covered, [&](const Rect& area) { return area.Overlaps(at); });
        const bool inside = at.XMin() >= screen.XMin() && at.YMin() >= screen.YMin() && at.XMax() <= screen.XMax() &&
                            at.YMax() <= screen.YMax();
        // Tested before the depth limit, so that a place reached by the last allowed move still
        // counts.
        if (met == covered.end() && inside) {
            best = moved;
            return;
        }
        if (depth == kMostMoves) {
            return;
        }
        // Coming back inside uses up a move too. An extent larger than the screen is held at the
        // minimum edge, where std::max keeps the bounds of clamp in order; it cannot fit inside,
        // so no way is found for it.
        if (met == covered.end()) {
            // Off the bands but past the screen's edge: back inside it.
            const Vector2 in(std::clamp(at.XMin(), screen.XMin(), std::max(screen.XMin(), screen.XMax() - at.width)),
                             std::clamp(at.YMin(), screen.YMin(), std::max(screen.YMin(), screen.YMax() - at.height)));
            self(self, moved + (in - at.Min()), depth + 1);
            return;
        }
        // The four steps lead past the area's right, left, upper and lower side, each leaving the
        // gap.
        for (const Vector2 step :
             {Vector2(met->XMax() + kGap - at.XMin(), 0), Vector2(met->XMin() - kGap - at.XMax(), 0),
              Vector2(0, met->YMax() + kGap - at.YMin()), Vector2(0, met->YMin() - kGap - at.YMax())}) {
            self(self, moved + step, depth + 1);
        }
    };
    search(search, Vector2(0, 0), 0);
    return best;
}

// Coming back means full alpha and blocked raycasts, whatever the group had before it gave way.
void SetGivingWay(CanvasGroup& group, bool givingWay)
{
    group.SetAlpha(givingWay ? 0.0f : 1.0f);
    group.BlocksRaycasts = !givingWay;
}

} // namespace

void MenuClearance::PutBack()
{
    for (const Moved& moved : m_Moved) {
        // A bubble found elsewhere than where it was put has been placed by other code since;
        // taking the move off it then would shift it away from its proper place.
        if (moved.Bubble && (moved.Bubble->Position() - moved.PlacedAt).Magnitude() < 1e-4F) {
            moved.Bubble->SetPosition(moved.PlacedAt - moved.By);
        }
    }
    m_Moved.clear();
}

std::optional<Rect> MenuClearance::MoveOff(Node& bubble, const Rect& extent, const std::vector<Rect>& covered)
{
    // The screen as the extents measure it: the rectangle of the outermost canvas, which covers it.
    Ref<Node> outermost;
    // The walk goes on to the top, so the last canvas found is the outermost.
    for (Ref<Node> node = bubble.Parent(); node; node = node->Parent()) {
        if (node->GetComponent<Canvas>()) {
            outermost = node;
        }
    }
    const std::optional<Rect> canvasRect = outermost ? ScreenRectOf(*outermost) : std::nullopt;
    const Rect screen = canvasRect ? *canvasRect
                                   : Rect(0, 0, static_cast<float>(QEL::GameQuality::ScreenWidth()),
                                          static_cast<float>(QEL::GameQuality::ScreenHeight()));
    const std::optional<Vector2> way = WayOff(extent, covered, screen);
    const Canvas* const canvas = Canvas::Above(bubble);
    const Ref<Camera> camera = canvas ? canvas->EventCamera() : Ref<Camera>();
    if (!way) {
        // The extent is unchanged and still meets a band, so Update goes on to fade the bubble.
        return extent;
    }
    const Vector3 from = bubble.Position();
    Vector3 to = from + Vector3(way->x, way->y, 0);
    // The way is in pixels. With a camera it is added in screen space at the bubble's own depth
    // and turned back into world space; without one, pixels are added to the position directly.
    if (camera) {
        const Vector3 screenPoint = camera->WorldToScreenPoint(from);
        to = camera->ScreenToWorldPoint(screenPoint + Vector3(way->x, way->y, 0));
    }
    bubble.SetPosition(to);
    // The position is read back after setting it, so that PutBack compares with what the node
    // itself reports.
    m_Moved.push_back({Ref<Node>(&bubble), bubble.Position(), bubble.Position() - from});
    return ExtentOf(bubble, m_Projectors);
}

void MenuClearance::Update(const std::vector<Ref<Node>>& menus, const std::vector<Ref<Node>>& bubbles,
                           const std::vector<Rect>& covered)
{
    // Comes before any measuring: each bubble is judged from its own place, and moves do not add
    // up from frame to frame.
    PutBack();
    // The cameras stand still through the update: each is worked out once, for every corner of every bubble.
    m_Projectors.Clear();
    m_Buttons = m_MenuButtons.Of(menus, &m_Projectors);
    // Fading looks at buttons and bands together, while moving below looks at the bands alone.
    std::vector<Rect> kept = m_Buttons;
    kept.insert(kept.end(), covered.begin(), covered.end());
    std::vector<Ref<CanvasGroup>> hidden;
    m_Shown.clear();
    for (const Ref<Node>& bubble : bubbles) {
        std::optional<Rect> extent =
            bubble && bubble->ActiveInHierarchy() ? ExtentOf(*bubble, m_Projectors) : std::optional<Rect>();
        if (!extent) {
            continue;
        }
        // A bubble that meets only a menu button is not moved; it goes straight to the fade.
        if (MeetsAny(*extent, covered) && TakesTaps(*bubble)) {
            extent = MoveOff(*bubble, *extent, covered);
            if (!extent) {
                continue;
            }
        }
        // Uses the extent after the move, so a bubble shifted off a band onto a menu button is
        // faded after all.
        if (MeetsAny(*extent, kept)) {
            const Ref<CanvasGroup> group = bubble->GetOrAddComponent<CanvasGroup>();
            SetGivingWay(*group, true);
            hidden.push_back(group);
        } else if (CanvasGroup::CombinedAlpha(*bubble) > 0) {
            m_Shown.push_back(*extent);
        }
    }
    // Only groups that this object faded are restored, including those of bubbles no longer in the
    // list; the alpha of other groups stays untouched.
    for (const Ref<CanvasGroup>& group : m_Hidden) {
        if (group && std::ranges::find(hidden, group) == hidden.end()) {
            SetGivingWay(*group, false);
        }
    }
    m_Hidden = std::move(hidden);
}

void MenuClearance::Clear()
{
    // With empty lists the moves are undone, nothing new is faded, and so all groups faded last
    // time come back.
    Update({}, {});
}

bool MenuClearance::Crowds(const Node& node) const
{
    // Spares the projection when there is nothing to meet. It goes through the live cameras, as
    // the stored projectors date from the last update.
    const std::optional<Rect> extent = m_Buttons.empty() && m_Shown.empty() ? std::nullopt : ScreenRectOf(node);
    return extent && (MeetsAny(*extent, m_Buttons) || MeetsAny(*extent, m_Shown));
}

void MenuClearance::GiveWay(Node& node, bool givingWay)
{
    // Bringing back a node without a group needs no change, so a group is added only for fading.
    const Ref<CanvasGroup> group = givingWay ? node.GetOrAddComponent<CanvasGroup>() : node.GetComponent<CanvasGroup>();
    if (group) {
        SetGivingWay(*group, givingWay);
    }
}

} // namespace Q7::ScriptGame
