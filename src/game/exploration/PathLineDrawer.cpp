/*
 * Feeds points to a line renderer and adjusts its material so that the pattern fits the line and
 * moves along it. CreatePathLine prepares the renderer on its first successful call, sets the
 * tiling, then passes the points on to AddPoint, which may split long segments. Update then shifts
 * the texture offset while m_IsShow is set, until Release empties the line. Tiling and scrolling
 * share one material vector, so each changes its own part and keeps the rest.
 */
#include "game/exploration/PathLineDrawer.h"

#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector4.h"
#include "base/text/Format.h"
#include "core/log/D.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptGame::Exploration {
namespace {

// A segment this short is treated as having no direction.
constexpr float kNoLength = 1e-5F;
constexpr float kDegreesToRadians = 0.017453292F;

/// Scale and offset of "_MainTex", as (scale x, scale y, offset x, offset y).
const engine::PropertyId& MainTextureTransform()
{
    static const engine::PropertyId id("_MainTex_ST");
    return id;
}

} // namespace

void PathLineDrawer::RegisterType()
{
    // The strings are the names the template's values go by, so they have to stay in step with it.
    // IsRoate is left out, as it is a request made at run time.
    Reflect<PathLineDrawer, Component>("PathLineDrawer")
        .Field("m_LineWidth", &PathLineDrawer::m_LineWidth)
        .Field("m_MoveSpeed", &PathLineDrawer::m_MoveSpeed)
        .Field("m_RotateAngle", &PathLineDrawer::m_RotateAngle)
        .Field("m_Height", &PathLineDrawer::m_Height)
        .Field("m_OpenOptimize", &PathLineDrawer::m_OpenOptimize)
        .Field("m_OptimizeAddVertexCount", &PathLineDrawer::m_OptimizeAddVertexCount)
        .Field("m_LineCapVertices", &PathLineDrawer::m_LineCapVertices)
        .Field("m_LineCornerVertices", &PathLineDrawer::m_LineCornerVertices)
        .Field("m_DrawLineMinDist", &PathLineDrawer::m_DrawLineMinDist)
        .Field("m_IgnoreLayer", &PathLineDrawer::m_IgnoreLayer);
}

void PathLineDrawer::Awake()
{
    m_nothingLayer = engine::Layers::FromName("Nothing");
}

Ref<Node> PathLineDrawer::RootTran() const
{
    return GetNode() ? GetNode()->Parent() : Ref<Node>();
}

PathLineDrawer& PathLineDrawer::CreatePathLine(const std::vector<Vector3>& points)
{
    if (points.size() < 2) {
        D::I().Error("points.Length::{0}", points.size());
        return *this;
    }
    // This setup runs once. Later changes to m_Height, m_LineWidth or the vertex counts do not
    // reach the renderer, although m_LineWidth still enters the tiling.
    if (!m_IsInitLineRender) {
        m_IsInitLineRender = true;
        GetNode()->SetLocalPosition({0, m_Height, 0});
        if (!m_LineRenderer) {
            m_LineRenderer = GetNode()->GetComponent<engine::LineRenderer>();
        }
        if (m_LineRenderer) {
            // Points saved in the template would otherwise stand at the start of the route in
            // optimized mode.
            m_LineRenderer->Positions.clear();
            m_LineRenderer->StartWidth = m_LineWidth;
            m_LineRenderer->EndWidth = m_LineWidth;
            ApplyRotateAngle();
            m_LineRenderer->NumCapVertices = m_LineCapVertices;
            m_LineRenderer->NumCornerVertices = m_LineCornerVertices;
            m_LineRenderer->UseWorldSpace = true;
            // Facing along its node's z axis, turned down onto the water, the line lies flat and faces up.
            m_LineRenderer->Alignment = engine::LineAlignment::TransformZ;
            GetNode()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
            const Ptr<engine::Material> material = m_LineRenderer->SharedMaterial();
            // The sprite supplies the picture's size for the tiling. Without a picture it stays
            // null and SetMaterialMoveInfo leaves the material's scale alone.
            if (const Ptr<engine::Texture2D> picture =
                    material ? material->MainTexture().As<engine::Texture2D>() : nullptr) {
                m_Sprite = New<engine::Sprite>(
                    picture, Rect(0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())));
            }
        }
    }
    if (!m_LineRenderer) {
        return *this;
    }
    m_LineRenderer->SetEnabled(true);
    // The length is the straight distance between the ends, not the sum of the segments, and
    // points added later do not change the tiling.
    SetMaterialMoveInfo(Vector3::Distance(points.front(), points.back()));
    // With m_OpenOptimize the points join those already in the line, so Release has to come before
    // a new route; without it they replace the old ones.
    AddPoint(points);
    m_IsShow = true;
    return *this;
}

void PathLineDrawer::SetMaterialMoveInfo(float len)
{
    if (!m_Sprite) {
        return;
    }
    // The pattern keeps its proportions across the line's width: at angle 0 one tile is the width times the
    // picture's aspect.
    const float width = m_Sprite->Area.width;
    const float height = m_Sprite->Area.height;
    const float angle = std::abs(m_RotateAngle);
    // The ratio is the length of one tile per unit of line width. A 200 by 100 picture gives 200 /
    // 100 = 2 at angle 0 and 100 / 200 = 0.5 at 90, where both formulas agree; the second leads
    // back to 2 at 180. The sign of the angle makes no difference.
    float ratio = 0;
    if (angle <= 90) {
        const float a = angle * kDegreesToRadians;
        ratio = (height * std::sin(a) + width * std::cos(a)) / (width * std::sin(a) + height * std::cos(a));
    } else {
        const float b = (angle - 90) * kDegreesToRadians;
        ratio = (width * std::sin(b) + height * std::cos(b)) / (height * std::sin(b) + width * std::cos(b));
    }
    const Ptr<engine::Material> material = LineMaterial();
    if (!material) {
        return;
    }
    const Vector4 current = material->GetVector(MainTextureTransform());
    // Rounding down gives whole tiles: with ratio 2 and line width 1, a length of 9 makes 4.5, so
    // 4 tiles. The offsets in z and w are written back unchanged, or the scrolling would jump.
    const auto tiles = static_cast<int>(std::floor(len / (ratio * m_LineWidth)));
    material->SetVector(MainTextureTransform(), {static_cast<float>(tiles), 1, current.z, current.w});
}

void PathLineDrawer::AddPoint(const std::vector<Vector3>& points)
{
    if (!m_LineRenderer) {
        return;
    }
    if (!m_OpenOptimize) {
        m_LineRenderer->Positions = points;
        return;
    }
    for (const Vector3& point : points) {
        AddPoint(point);
    }
}

void PathLineDrawer::AddPoint(Vector3 point)
{
    if (!m_LineRenderer) {
        return;
    }
    std::vector<Vector3>& positions = m_LineRenderer->Positions;
    // The first point has no predecessor to divide from, and a minimum distance of 0 or less turns
    // the division off.
    if (m_OpenOptimize && m_DrawLineMinDist > 0 && !positions.empty()) {
        const Vector3 last = positions.back();
        if (Vector3::Distance(point, last) >= m_DrawLineMinDist && CanDrawPoint(point, last)) {
            // Counting from 1 skips the vertex already in the line, and the last step lands on the
            // new point: with a count of 4, going from x = 0 to x = 2 adds 0.5, 1, 1.5 and 2.
            for (int k = 1; k <= m_OptimizeAddVertexCount; ++k) {
                positions.push_back(last + (point - last) * (static_cast<float>(k) / m_OptimizeAddVertexCount));
            }
            return;
        }
    }
    // A first, near or blocked point still joins the line as a single vertex; a collider prevents
    // the division, not the segment.
    positions.push_back(point);
}

bool PathLineDrawer::CanDrawPoint(Vector3 lastPoint, Vector3 nextPoint) const
{
    // Both layer fields start at -1, so a default layer also means "none" before Awake has run.
    if (m_IgnoreLayer == m_nothingLayer) {
        return true;
    }
    // The test is a 2D ray in the xy plane, over the segment's full length.
    const Vector3 step = nextPoint - lastPoint;
    const float length = step.Magnitude();
    // Dividing by a length of almost zero would give a useless direction, so the ray gets the zero
    // vector instead.
    const Vector3 along = length <= kNoLength ? Vector3::Zero : step / length;
    // AddPoint passes the new point first, so its ray runs from there back to the line's end.
    return !engine::BoxCollider2D::Raycast(Vector2(lastPoint.x, lastPoint.y), Vector2(along.x, along.y), length,
                                           m_IgnoreLayer);
}

void PathLineDrawer::Release()
{
    // The renderer's setup and m_Sprite are kept, so the next CreatePathLine goes straight to
    // tiling and points.
    if (m_LineRenderer) {
        m_LineRenderer->Positions.clear();
        m_LineRenderer->SetEnabled(false);
    }
    m_IsShow = false;
}

void PathLineDrawer::Update()
{
    if (m_IsShow && m_MoveSpeed > 0 && m_LineRenderer) {
        if (const Ptr<engine::Material> material = LineMaterial()) {
            Vector4 transform = material->GetVector(MainTextureTransform());
            // The speed is in texture widths per second: 0.5 over a frame of 0.02 seconds moves
            // the offset by 0.01. A negative speed does not scroll.
            transform.z += m_MoveSpeed * engine::Time::DeltaTime();
            material->SetVector(MainTextureTransform(), transform);
        }
    }
    // This runs for a hidden line too, and clearing the flag first makes one request last one
    // frame.
    if (IsRoate) {
        IsRoate = false;
        ApplyRotateAngle();
    }
}

void PathLineDrawer::OnDestroy()
{
    m_Sprite = nullptr;
    m_LineRenderer = nullptr;
}

Vector2 PathLineDrawer::Tiling() const
{
    const Ptr<engine::Material> material = m_LineRenderer ? m_LineRenderer->SharedMaterial() : nullptr;
    // Without a line or material the answer is the neutral scale of 1 by 1.
    const Vector4 transform = material ? material->GetVector(MainTextureTransform()) : Vector4(1, 1, 0, 0);
    return {transform.x, transform.y};
}

float PathLineDrawer::Offset() const
{
    const Ptr<engine::Material> material = m_LineRenderer ? m_LineRenderer->SharedMaterial() : nullptr;
    return material ? material->GetVector(MainTextureTransform()).z : 0;
}

Ptr<engine::Material> PathLineDrawer::LineMaterial() const
{
    // The shared material is checked first, so OwnMaterial is not asked for when there is nothing
    // to draw with.
    return m_LineRenderer && m_LineRenderer->SharedMaterial() ? m_LineRenderer->OwnMaterial() : nullptr;
}

void PathLineDrawer::ApplyRotateAngle()
{
    if (m_LineRenderer) {
        m_LineRenderer->EditPropertyBlock().SetFloat("_ZRotateAngle", m_RotateAngle);
    }
}

} // namespace Q7::ScriptGame::Exploration
