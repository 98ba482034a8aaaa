#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ITransformListener.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class StencilMask;
class UiComponent;

/// The enabled components of a node that decide how it is drawn. They enter and leave by themselves, which spares the
/// canvas a search through every node's components in every frame.
struct CanvasParts
{
    Canvas* OwnCanvas = nullptr;
    CanvasGroup* Group = nullptr;
    Graphic* OwnGraphic = nullptr;
    RectMask* Clip = nullptr;
    StencilMask* Stencil = nullptr;
};

/// Places a rectangle inside the rectangle of the parent node, with y up.
///
/// The anchors are fractions of the parent's rectangle; size = parent size x (max - min) + size delta. Every write,
/// also one to the node's local position, takes effect at once on this rectangle and on those below it. Axis 0 is x
/// and axis 1 is y. Main thread only.
class RectTransform final : public Component, private ITransformListener
{
public:
    /// Bottom left, top left, top right, bottom right.
    using Corners = std::array<Vector3, 4>;

    static void RegisterType();

    /// The node's rectangle, or null when it has none. Faster than a component lookup.
    static RectTransform* Of(const Node& node);
    static RectTransform& GetOrAdd(Node& node);

    /// The rectangle of the parent node, or null.
    RectTransform* ParentRect() const;

    Vector2 AnchorMin() const { return m_AnchorMin; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    Vector2 Pivot() const { return m_Pivot; }
    /// The pivot's distance from its place between the anchors.
    Vector2 AnchoredPosition() const { return m_AnchoredPosition; }
    /// How much larger the rectangle is than the space between the anchors.
    Vector2 SizeDelta() const { return m_SizeDelta; }
    /// The bottom left corner's distance from the lower anchor.
    Vector2 OffsetMin() const;
    /// The top right corner's distance from the upper anchor.
    Vector2 OffsetMax() const;

    // Anchor and pivot writes keep the anchored position and the size delta.
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 delta);
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    void SetOffsets(Vector2 min, Vector2 max);

    /// The anchored position with the node's local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 position);

    /// Sets the size on one axis and keeps the anchors.
    void SetSize(int axis, float size);
    /// Moves the upper anchor onto the lower one, so that the size no longer follows the parent, and sets the size.
    void SetFixedSize(Vector2 size);
    /// Covers the parent's rectangle, from now on.
    void Stretch();

    /// The rectangle in the node's own space: it starts at -pivot x size.
    const Rect& LocalRect() const { return m_Rect; }
    Vector2 Size() const { return m_Rect.Size(); }
    Corners LocalCorners() const;
    Corners WorldCorners() const;

    /// Where a screen point meets the rectangle's plane. Without a camera, screen space is world space.
    /// Empty when the plane is missed or the node has no extent, as with scale zero.
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint, const Camera* camera = nullptr) const;
    std::optional<Vector3> ScreenToWorld(Vector2 screenPoint, const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;

    /// The enabled UI components of this node, in the order in which they were enabled.
    const std::vector<UiComponent*>& EnabledComponents() const { return m_EnabledComponents; }
    const CanvasParts& Parts() const { return m_Parts; }

    /// Calls a notice on every enabled UI component of a node and of the nodes below it.
    static void Broadcast(const Node& node, void (UiComponent::*notice)());

private:
    friend class UiComponent;

    void OnAttached() override;
    void OnDetached() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLocalPositionChanged() override;
    void OnParentChanged(bool keptWorldPose) override;

    Rect ParentArea() const;
    Vector2 AnchorPoint(const Rect& parentArea) const;
    void Change(Vector2& setting, Vector2 value);
    void Apply();
    void Place(const Rect& parentArea, std::vector<Ref<RectTransform>>& resized);
    void MoveNode(Vector3 localPosition);
    void Notify(void (UiComponent::*notice)());

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta{100, 100};
    Rect m_Rect;
    bool m_IsWritingPosition = false;
    std::vector<UiComponent*> m_EnabledComponents;
    CanvasParts m_Parts;
};

} // namespace engine
