/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a node
 * position. Setters store their values and end in Apply, which places this rectangle, goes on to
 * those below when its own changed, and only then marks the layout and notifies components. In the
 * other direction, the node reports moves and new parents through the listener interface, and the
 * anchored position is worked out from the local position. m_IsWritingPosition keeps the two
 * directions from feeding each other.
 */
#include "engine/ui/rect/RectTransform.h"

#include "base/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/UiComponent.h"

#include <cmath>

namespace engine {
namespace {

/// Vectors compare with a tolerance, but callers rely on reading back the very floats that they wrote.
bool IsIdentical(Vector2 a, Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

void RectTransform::RegisterType()
{
    Reflect<RectTransform, Component>("RectTransform")
        .Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

// A node without a listener gives null, and the cast keeps it null.
RectTransform* RectTransform::Of(const Node& node)
{
    // No other class listens to a node's transform.
    return static_cast<RectTransform*>(node.TransformListener());
}

RectTransform& RectTransform::GetOrAdd(Node& node)
{
    RectTransform* const existing = Of(node);
    return existing ? *existing : *node.AddComponent<RectTransform>();
}

// Null for a root node, and also when the parent node has no rectangle; a rectangle further up is
// not looked for.
RectTransform* RectTransform::ParentRect() const
{
    const Node* const parent = GetNode()->ParentPointer();
    return parent ? Of(*parent) : nullptr;
}

Vector2 RectTransform::OffsetMin() const
{
    // With an anchored x of 10, a width of 100 and a pivot of 0.5, this gives 10 - 50 = -40, and
    // OffsetMax gives 10 + 50 = 60.
    return m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot);
}

Vector2 RectTransform::OffsetMax() const
{
    return m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::One - m_Pivot);
}

void RectTransform::SetAnchorMin(Vector2 anchor)
{
    Change(m_AnchorMin, anchor);
}

void RectTransform::SetAnchorMax(Vector2 anchor)
{
    Change(m_AnchorMax, anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    // Both anchors are stored before the one Apply, so that nothing is placed or notified with a
    // new lower and an old upper anchor.
    m_AnchorMin = min;
    m_AnchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 pivot)
{
    Change(m_Pivot, pivot);
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    Change(m_AnchoredPosition, position);
}

void RectTransform::SetSizeDelta(Vector2 delta)
{
    Change(m_SizeDelta, delta);
}

void RectTransform::SetOffsetMin(Vector2 offset)
{
    // The opposite corner is read back and passed on unchanged, so this resizes the rectangle
    // rather than moving it.
    SetOffsets(offset, OffsetMax());
}

void RectTransform::SetOffsetMax(Vector2 offset)
{
    SetOffsets(OffsetMin(), offset);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max)
{
    // The size comes first because the position depends on it. Offsets of 10 and 50 with a pivot
    // of 0.5 give a size delta of 40 and an anchored position of 10 + 20 = 30, from which
    // OffsetMin reads 10 again.
    m_SizeDelta = max - min;
    m_AnchoredPosition = min + Vector2::Scale(m_SizeDelta, m_Pivot);
    Apply();
}

Vector3 RectTransform::AnchoredPosition3D() const
{
    return Vector3(m_AnchoredPosition, GetNode()->LocalPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vector3 position)
{
    // Only z goes to the node directly. x and y must pass through the anchored position, or the
    // next Place would put the old ones back.
    if (const Vector3 local = GetNode()->LocalPosition(); local.z != position.z) {
        MoveNode(local.WithZ(position.z));
    }
    SetAnchoredPosition(position.XY());
}

void RectTransform::SetSize(int axis, float size)
{
    Vector2 delta = m_SizeDelta;
    // Solves the size formula of Place for the delta. In a parent 400 wide, anchors at 0.25 and
    // 0.75 span 200, so a size of 300 needs a delta of 100.
    delta[axis] = size - ParentArea().Size()[axis] * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    SetSizeDelta(delta);
}

void RectTransform::SetFixedSize(Vector2 size)
{
    // The anchored position is kept but now counts from the lower anchor, so a rectangle that was
    // stretched can also change its place.
    m_AnchorMax = m_AnchorMin;
    m_SizeDelta = size;
    Apply();
}

void RectTransform::Stretch()
{
    m_AnchorMin = Vector2::Zero;
    m_AnchorMax = Vector2::One;
    // The anchors were written without Apply because SetOffsets always ends in one, even when the
    // offsets are already zero.
    SetOffsets(Vector2::Zero, Vector2::Zero);
}

RectTransform::Corners RectTransform::LocalCorners() const
{
    return {{
        {m_Rect.XMin(), m_Rect.YMin(), 0},
        {m_Rect.XMin(), m_Rect.YMax(), 0},
        {m_Rect.XMax(), m_Rect.YMax(), 0},
        {m_Rect.XMax(), m_Rect.YMin(), 0},
    }};
}

RectTransform::Corners RectTransform::WorldCorners() const
{
    const Matrix4x4 toWorld = GetNode()->LocalToWorld();
    Corners corners = LocalCorners();
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint3x4(corner);
    }
    return corners;
}

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screenPoint, const Camera* camera) const
{
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray(Vector3(screenPoint), Vector3::Forward);

    // Solved with the two axes of the plane rather than with the inverse matrix, which a z scale of zero would spoil.
    const Matrix4x4 toWorld = GetNode()->LocalToWorld();
    // The images of the local unit vectors span the plane. They carry rotation and scale, so the
    // result comes out in local units.
    const Vector3 xAxis = toWorld.MultiplyVector(Vector3::Right);
    const Vector3 yAxis = toWorld.MultiplyVector(Vector3::Up);
    const Vector3 normal = Vector3::Cross(xAxis, yAxis);
    const float approach = Vector3::Dot(ray.direction, normal);
    // This is the squared length of the normal, which is what the divisions below need. With axes
    // (2,0,0) and (0,2,0) the normal is (0,0,4) and the value 16; a point at (6,4,0) from the
    // pivot then gives 48 / 16 = 3 and 32 / 16 = 2.
    const float area = normal.SqrMagnitude();
    // The first test catches a ray parallel to the plane, the second a plane collapsed to a line
    // or a point. Both values are divisors below.
    if (approach == 0 || area == 0) {
        return std::nullopt;
    }
    const Vector3 fromPivot = ray.origin - toWorld.Position();
    // Counted in lengths of the ray's direction, and negative when the plane lies behind the ray's
    // origin.
    const float distance = -Vector3::Dot(fromPivot, normal) / approach;
    const Vector3 inPlane = fromPivot + ray.direction * distance;
    const Vector2 local{Vector3::Dot(Vector3::Cross(inPlane, yAxis), normal) / area,
                        Vector3::Dot(Vector3::Cross(xAxis, inPlane), normal) / area};

    // Only a perspective camera rejects a plane behind its origin. For an orthographic camera or
    // for none, the ray counts as a line in both directions.
    const bool isBehindEye = camera && !camera->Orthographic && distance < 0;
    // Testing the sum covers both coordinates, since an infinity or a NaN in either one makes the
    // sum non-finite.
    if (isBehindEye || !std::isfinite(local.x + local.y)) {
        return std::nullopt;
    }
    return local;
}

std::optional<Vector3> RectTransform::ScreenToWorld(Vector2 screenPoint, const Camera* camera) const
{
    const std::optional<Vector2> local = ScreenToLocal(screenPoint, camera);
    if (!local) {
        return std::nullopt;
    }
    return GetNode()->LocalToWorld().MultiplyPoint3x4(Vector3(*local));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const
{
    const std::optional<Vector2> local = ScreenToLocal(screenPoint, camera);
    return local && m_Rect.Contains(*local);
}

void RectTransform::Broadcast(const Node& node, void (UiComponent::*notice)())
{
    // An inactive node ends the descent, so nothing below it is told either. A node without a
    // rectangle is merely passed through.
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (RectTransform* const rect = Of(node)) {
        rect->Notify(notice);
    }
    // Counting by index and asking for the count each time leaves no iterator to go stale if a
    // notice changes the children.
    for (int i = 0; i < node.ChildCount(); ++i) {
        Broadcast(*node.GetChild(i), notice);
    }
}

void RectTransform::OnAttached()
{
    // From here on Of finds this rectangle, and the node reports its moves and new parents to it.
    GetNode()->SetTransformListener(this);
    // A node that was never moved sits on its anchors, wherever the parent has its pivot.
    m_AnchoredPosition = GetNode()->LocalPosition().XY();
    Apply();
}

void RectTransform::OnDetached()
{
    GetNode()->SetTransformListener(nullptr);
}

void RectTransform::OnEnable()
{
    LayoutRebuilder::MarkForRebuild(*this);
}

void RectTransform::OnDisable()
{
    LayoutRebuilder::MarkForRebuild(*this);
}

void RectTransform::OnLocalPositionChanged()
{
    // A write by MoveNode already follows from the anchored position; deriving it back would
    // replace the caller's exact floats with rounded ones. For a move from outside, an anchor
    // point at -200 and a local x of -150 give an anchored x of 50.
    if (!m_IsWritingPosition) {
        m_AnchoredPosition = GetNode()->LocalPosition().XY() - AnchorPoint(ParentArea());
    }
}

void RectTransform::OnParentChanged(bool keptWorldPose)
{
    // With the world pose kept, the anchored position is first worked out anew against the new
    // parent, so that Apply leaves the node where it is. Otherwise the old anchored position
    // holds, and Apply moves the node to the matching place in the new parent.
    if (keptWorldPose) {
        OnLocalPositionChanged();
    }
    Apply();
    // Sent after Apply, so that listeners find the rectangles already placed under the new parent.
    Broadcast(*GetNode(), &UiComponent::OnHierarchyChanged);
}

Rect RectTransform::ParentArea() const
{
    const RectTransform* const parent = ParentRect();
    return parent ? parent->m_Rect : Rect();
}

Vector2 RectTransform::AnchorPoint(const Rect& parentArea) const
{
    // The pivot picks the point between the anchors. With anchors 0 and 1, a pivot of 0.25 and a
    // parent reaching from -200 to 200, the point lies at -200 + 400 x 0.25 = -100.
    const Vector2 fraction = m_AnchorMin + Vector2::Scale(m_AnchorMax - m_AnchorMin, m_Pivot);
    return parentArea.Min() + Vector2::Scale(parentArea.Size(), fraction);
}

void RectTransform::Change(Vector2& setting, Vector2 value)
{
    // Writing the same value again places nothing and notifies nobody.
    if (!IsIdentical(setting, value)) {
        setting = value;
        Apply();
    }
}

void RectTransform::Apply()
{
    // Nobody is told until the whole subtree is in place, so that a listener never sees half of a change.
    std::vector<Ref<RectTransform>> resized;
    Place(ParentArea(), resized);
    // A mere move leaves the list empty, so it neither marks the layout nor sends OnRectChanged.
    if (!resized.empty() && IsActiveAndEnabled()) {
        LayoutRebuilder::MarkForRebuild(*this);
    }
    for (const Ref<RectTransform>& rect : resized) {
        // A notice to an earlier rectangle may have destroyed this one, which is why the list
        // holds references that are checked here.
        if (rect) {
            rect->Notify(&UiComponent::OnRectChanged);
        }
    }
}

void RectTransform::Place(const Rect& parentArea, std::vector<Ref<RectTransform>>& resized)
{
    const Node& node = *GetNode();
    const Vector2 position = AnchorPoint(parentArea) + m_AnchoredPosition;
    // The exact comparison spares the node a write when it is already in place, as after a move
    // that came from the node itself.
    if (!IsIdentical(position, node.LocalPosition().XY())) {
        MoveNode(Vector3(position, node.LocalPosition().z));
    }

    // With a parent 400 wide, anchors 0 and 1 and a delta of -20, the width is 380; a pivot of 0.5
    // makes the rectangle start at -190.
    const Vector2 size = Vector2::Scale(parentArea.Size(), m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    const Rect rect{-Vector2::Scale(m_Pivot, size), size};
    // Children depend on this rectangle and not on where its node sits, so an unchanged one ends
    // the descent here.
    if (rect == m_Rect) {
        return;
    }
    m_Rect = rect;
    GetNode()->NoteChange();
    resized.emplace_back(this);
    // Only direct children are tried: below a node without a rectangle, ParentRect is null and
    // this rectangle has no influence.
    for (const Ptr<Node>& child : node.Children()) {
        if (RectTransform* const childRect = Of(*child)) {
            childRect->Place(rect, resized);
        }
    }
}

void RectTransform::MoveNode(Vector3 localPosition)
{
    // The node calls OnLocalPositionChanged back on a write, and the flag makes that call do
    // nothing.
    m_IsWritingPosition = true;
    GetNode()->SetLocalPosition(localPosition);
    m_IsWritingPosition = false;
}

void RectTransform::Notify(void (UiComponent::*notice)())
{
    // Works on a copy, because a notice may enable or disable components and so change the list
    // under the loop. The references turn null for components destroyed on the way.
    const std::vector<Ref<UiComponent>> components(m_EnabledComponents.begin(), m_EnabledComponents.end());
    for (const Ref<UiComponent>& component : components) {
        if (component) {
            Guarded([&] { (component.Get()->*notice)(); });
        }
    }
}

} // namespace engine
