/*
 * Draws a border as a ribbon whose shape follows the map's detail level. Init stores the ring,
 * gives the renderer a new mesh and makes the first build, and UpdateLod later runs the same
 * UpdateWidth. That method turns the level into a whole width step through the curve of the line
 * type and stops if the step is the last one handled. Otherwise it picks the ring, material and
 * colour, and LinePolygonEx refills the mesh.
 */
#include "map/lines/LodTerritoryLine.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/frontend/MapMgr.h"
#include "map/lines/LinePolygonEx.h"

#include <cmath>

namespace QEL::Map {

void LodTerritoryLine::RegisterType()
{
    Reflect<LodTerritoryLine, Component>("LodTerritoryLine")
        .Field("m_LodSolidCurve", &LodTerritoryLine::m_LodSolidCurve)
        .Field("m_LodDottedCurve", &LodTerritoryLine::m_LodDottedCurve)
        .Field("m_TileFactor", &LodTerritoryLine::m_TileFactor)
        .Field("m_SmoothDistance", &LodTerritoryLine::m_SmoothDistance)
        .Field("m_Width", &LodTerritoryLine::m_Width)
        .Field("m_ActiveMaterial", &LodTerritoryLine::m_ActiveMaterial)
        .Field("m_InActiveMaterial", &LodTerritoryLine::m_InActiveMaterial)
        .Field("m_MeshRenderer", &LodTerritoryLine::m_MeshRenderer);
}

void LodTerritoryLine::Init(std::vector<Vector2> posArray, std::vector<Vector2> duplicatePos, Color color,
                            LineType lineType, int64_t id)
{
    m_PosArray = std::move(posArray);
    m_DuplicatePos = std::move(duplicatePos);
    m_Color = color;
    m_LineType = lineType;
    m_ID = id;
    m_Init = true;
    if (!m_MeshRenderer) {
        m_MeshRenderer = GetNode()->GetComponent<MeshRenderer>();
    }
    if (m_MeshRenderer) {
        // Each line needs its own mesh, because a build clears and refills it in place.
        const Ptr<Mesh> mesh = New<Mesh>();
        mesh->Name = "LodTerritoryLine";
        m_MeshRenderer->SetSharedMesh(mesh);
    }
    UpdateWidth();
}

void LodTerritoryLine::UpdateLod()
{
    // The level can change before Init has supplied a ring.
    if (m_Init) {
        UpdateWidth();
    }
}

void LodTerritoryLine::UpdateWidth()
{
    if (!m_EnableUpdate) {
        return;
    }
    const int32_t lod = MapMgr::CurrentLod();
    const Curve* curve = nullptr;
    if (m_LineType == LineType::SolidLine) {
        curve = &m_LodSolidCurve;
    } else if (m_LineType == LineType::DottedLine) {
        curve = &m_LodDottedCurve;
    } else {
        return;
    }
    // The cast drops the fraction, so curve values 2.1 and 2.9 are both step 2 and moving between
    // them rebuilds nothing. The remembered step starts at -1, which lets a first step of 0
    // through.
    const auto level = static_cast<int32_t>(curve->Evaluate(static_cast<float>(lod)));
    m_LodWidth = level;
    if (level == m_OldLodWidth) {
        return;
    }
    m_OldLodWidth = level;
    if (m_LineType == LineType::DottedLine && m_ID == 0) {
        GetNode()->SetActive(lod < DottedLineShowNumber + 1);
        if (lod > DottedLineShowNumber) {
            return;
        }
    }
    const float width = m_Width * static_cast<float>(level);
    // The enum's number is a factor here: SolidLine is 0 and makes uvStep 0, meaning no dashes,
    // while DottedLine at step 2 with a tile factor of 1 gives 5 × 2 = 10.
    const float uvStep = m_TileFactor * static_cast<float>(static_cast<int32_t>(m_LineType) * level);
    const bool raw = width >= 2 && uvStep <= 0;
    // Only a solid line at least 2 wide uses the ring as given. The smoothed ring does not depend
    // on the step, so it is made on first need and kept.
    if (!raw && !m_SmoothPosArray) {
        m_SmoothPosArray = SmoothLine(m_PosArray, m_SmoothDistance, 3);
    }
    if (!m_MeshRenderer || !m_MeshRenderer->SharedMesh()) {
        return;
    }
    m_MeshRenderer->SetSharedMaterial(uvStep <= 0 ? m_ActiveMaterial : m_InActiveMaterial);
    // Through the renderer's own block, so that lines that share a material keep their own colours.
    m_MeshRenderer->EditPropertyBlock().SetColor(m_ColorID, m_Color);
    // Duplicates are matched by exact position, so a corner that smoothing has replaced is no
    // longer doubled.
    LinePolygonEx::CreateMesh(*m_MeshRenderer->SharedMesh(), raw ? m_PosArray : *m_SmoothPosArray, m_DuplicatePos,
                              width, Color32(m_Color), m_ID, uvStep);
}

std::vector<Vector2> LodTerritoryLine::SmoothLine(const std::vector<Vector2>& posArray, float smoothDistance,
                                                  int iterate)
{
    if (posArray.size() < 3) {
        return posArray;
    }
    std::vector<Vector2> current = posArray;
    float d = smoothDistance;
    for (int pass = 0; pass < iterate; ++pass) {
        std::vector<Vector2> next;
        next.reserve(current.size() * 2);
        next.push_back(current.front());
        for (size_t i = 1; i + 1 < current.size(); ++i) {
            const Vector2 a = current[i - 1];
            const Vector2 p = current[i];
            const Vector2 b = current[i + 1];
            // This is the square of 2 × d. Longer segments leave room for a cut at both ends
            // without the cuts crossing, and the strict comparison also keeps the divisions below
            // from a zero length.
            const float limit = 4 * d * d;
            if ((p - a).SqrMagnitude() > limit && (p - b).SqrMagnitude() > limit) {
                // With d = 1, the corner (10, 0) between (0, 0) and (10, 10) becomes (9, 0) and
                // (10, 1).
                next.push_back(p - (p - a) / (p - a).Magnitude() * d);
                next.push_back(p + (b - p) / (b - p).Magnitude() * d);
            } else {
                next.push_back(p);
            }
        }
        // Both ends are kept uncut in every pass, so a closed ring stays closed.
        next.push_back(current.back());
        current = std::move(next);
        d /= 2;
    }
    return current;
}

} // namespace QEL::Map
