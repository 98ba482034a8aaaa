#include "game/exploration/PathLineDrawer.h"

#include "base/text/Format.h"
#include "core/log/D.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptGame::Exploration {
namespace {

constexpr float kNoLength = 1e-5F;
constexpr float kDegreesToRadians = 0.017453292F;

} // namespace

void PathLineDrawer::RegisterType()
{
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
    if (!m_IsInitLineRender) {
        m_IsInitLineRender = true;
        GetNode()->SetLocalPosition({0, m_Height, 0});
        if (!m_LineRenderer) {
            m_LineRenderer = GetNode()->GetComponent<engine::LineRenderer>();
        }
        if (m_LineRenderer) {
            m_LineRenderer->Positions.clear();
            m_LineRenderer->StartWidth = m_LineWidth;
            m_LineRenderer->EndWidth = m_LineWidth;
            m_LineRenderer->UseWorldSpace = true;
        }
    }
    if (!m_LineRenderer) {
        return *this;
    }
    m_LineRenderer->SetEnabled(true);
    SetMaterialMoveInfo(Vector3::Distance(points.front(), points.back()));
    AddPoint(points);
    m_IsShow = true;
    return *this;
}

void PathLineDrawer::SetMaterialMoveInfo(float len)
{
    // The pattern keeps its proportions across the line's width: one tile is the width times the picture's aspect.
    const Ptr<engine::Texture> texture =
        m_LineRenderer ? m_LineRenderer->SharedMaterial() ? m_LineRenderer->SharedMaterial()->MainTexture() : nullptr
                       : nullptr;
    const float width = texture ? static_cast<float>(texture->Width()) : 1.0F;
    const float height = texture ? static_cast<float>(texture->Height()) : 1.0F;
    const float angle = std::abs(m_RotateAngle);
    float ratio = 0;
    if (angle <= 90) {
        const float a = angle * kDegreesToRadians;
        ratio = (height * std::sin(a) + width * std::cos(a)) / (width * std::sin(a) + height * std::cos(a));
    } else {
        const float b = (angle - 90) * kDegreesToRadians;
        ratio = (width * std::sin(b) + height * std::cos(b)) / (height * std::sin(b) + width * std::cos(b));
    }
    const float tile = ratio * m_LineWidth;
    m_Tiling = tile > 0 ? std::floor(len / tile) : 1;
    ApplyPattern();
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
    if (m_OpenOptimize && m_DrawLineMinDist > 0 && !positions.empty()) {
        const Vector3 last = positions.back();
        if (Vector3::Distance(point, last) >= m_DrawLineMinDist && CanDrawPoint(point, last)) {
            for (int k = 1; k <= m_OptimizeAddVertexCount; ++k) {
                positions.push_back(last + (point - last) * (static_cast<float>(k) / m_OptimizeAddVertexCount));
            }
            return;
        }
    }
    positions.push_back(point);
}

bool PathLineDrawer::CanDrawPoint(Vector3 lastPoint, Vector3 nextPoint) const
{
    if (m_IgnoreLayer == m_nothingLayer) {
        return true;
    }
    // The test is a 2D ray in the xy plane, over the segment's full length.
    const Vector3 step = nextPoint - lastPoint;
    const float length = step.Magnitude();
    const Vector3 along = length <= kNoLength ? Vector3::Zero : step / length;
    return !engine::BoxCollider2D::Raycast(Vector2(lastPoint.x, lastPoint.y), Vector2(along.x, along.y), length,
                                           m_IgnoreLayer);
}

void PathLineDrawer::Release()
{
    if (m_LineRenderer) {
        m_LineRenderer->Positions.clear();
        m_LineRenderer->SetEnabled(false);
    }
    m_IsShow = false;
}

void PathLineDrawer::Update()
{
    if (m_IsShow && m_MoveSpeed > 0 && m_LineRenderer) {
        m_Offset += m_MoveSpeed * engine::Time::DeltaTime();
        ApplyPattern();
    }
    if (IsRoate) {
        IsRoate = false;
        ApplyPattern();
    }
}

void PathLineDrawer::OnDestroy()
{
    m_LineRenderer = nullptr;
}

void PathLineDrawer::ApplyPattern()
{
    if (!m_LineRenderer) {
        return;
    }
    engine::MaterialPropertyBlock& block = m_LineRenderer->EditPropertyBlock();
    block.SetFloat("_ZRotateAngle", m_RotateAngle);
    block.SetFloat("_Tiling", m_Tiling);
    block.SetFloat("_Offset", m_Offset);
}

} // namespace Q7::ScriptGame::Exploration
