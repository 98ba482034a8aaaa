#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <vector>

namespace Q7::ScriptGame::Exploration {

/// Draws a flat line through points, tiles its pattern by the line's length and scrolls it, for the routes of boats
/// and of the tutorial's cyclone. It sits in a line template beside the line itself; the fields up to `m_IgnoreLayer`
/// are the template's. Main thread only.
class PathLineDrawer final : public engine::Component
{
public:
    static void RegisterType();

    /// The root of the line template.
    Ref<Node> RootTran() const;
    /// Returns itself; with fewer than two points it logs and draws nothing.
    PathLineDrawer& CreatePathLine(const std::vector<Vector3>& points);
    void SetMaterialMoveInfo(float len);
    void AddPoint(const std::vector<Vector3>& points);
    void AddPoint(Vector3 point);
    /// No collider of the ignored layers lies between the two points.
    bool CanDrawPoint(Vector3 lastPoint, Vector3 nextPoint) const;
    void SetMoveSpeed(float moveSpeed) { m_MoveSpeed = moveSpeed; }
    /// Empties and hides the line.
    void Release();

    bool IsShow() const { return m_IsShow; }
    /// The line material's main-texture scale and offset.
    Vector2 Tiling() const;
    float Offset() const;
    const Ref<engine::LineRenderer>& Line() const { return m_LineRenderer; }
    /// Over the whole of the line material's main texture, when that is a picture.
    const Ptr<engine::Sprite>& Sprite() const { return m_Sprite; }

    float m_LineWidth = 1;
    float m_MoveSpeed = 0;
    float m_RotateAngle = 0;
    float m_Height = 0;
    bool m_OpenOptimize = false;
    int m_OptimizeAddVertexCount = 0;
    int m_LineCapVertices = 0;
    int m_LineCornerVertices = 0;
    float m_DrawLineMinDist = 0.5F;
    /// Layers whose colliders forbid subdividing a segment; "Nothing" for none.
    int m_IgnoreLayer = -1;
    /// When set, the next frame hands the angle to the material again.
    bool IsRoate = false;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ApplyRotateAngle();
    /// The line's own material, whose main texture is tiled and scrolled.
    Ptr<engine::Material> LineMaterial() const;

    Ptr<engine::Sprite> m_Sprite;
    Ref<engine::LineRenderer> m_LineRenderer;
    int m_nothingLayer = -1;
    bool m_IsInitLineRender = false;
    bool m_IsShow = false;
};

} // namespace Q7::ScriptGame::Exploration
