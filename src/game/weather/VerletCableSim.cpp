/*
 * Simulates a hanging cable as a chain of point particles and draws each segment as an open tube.
 * Start lays the chain out once, and only when both end objects are set; otherwise the particle
 * list stays empty, and stepping and drawing do nothing. Physics steps then move the particles,
 * pull them back towards their rest lengths and put following ends on their objects. The late
 * update only reads the resulting positions.
 */
#include "game/weather/VerletCableSim.h"

#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Q7::ScriptGame {
namespace {

/// Below this a segment is too short to draw.
constexpr float kShortestSegment = 0.001F;

bool IsNumber(Vector3 v)
{
    return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z);
}

} // namespace

void VerletCableSim::RegisterType()
{
    Reflect<VerletCableSim, Component>("VerletCableSim")
        .Field("StartObj", &VerletCableSim::StartObj)
        .Field("EndObj", &VerletCableSim::EndObj)
        .Field("SimPoint", &VerletCableSim::SimPoint)
        .Field("Stiffness", &VerletCableSim::Stiffness)
        .Field("ForceFactory", &VerletCableSim::ForceFactory)
        .Field("Gravity", &VerletCableSim::Gravity)
        .Field("StartLocked", &VerletCableSim::StartLocked)
        .Field("EndLocked", &VerletCableSim::EndLocked)
        .Field("StartFollow", &VerletCableSim::StartFollow)
        .Field("EndFollow", &VerletCableSim::EndFollow)
        .Field("GenerateMesh", &VerletCableSim::GenerateMesh)
        .Field("CylinderResolution", &VerletCableSim::CylinderResolution)
        .Field("CylinderRadius", &VerletCableSim::CylinderRadius)
        .Field("Mat", &VerletCableSim::Mat)
        .Field("Debug", &VerletCableSim::Debug)
        .Field("DebugRoot", &VerletCableSim::DebugRoot);
}

void VerletCableSim::Start()
{
    if (StartObj && EndObj) {
        Build(StartObj->Position(), EndObj->Position());
    }
}

// SimPoint counts segments, not particles: 10 gives 11 particles and 10 constraints, and 0 or less
// is treated as 1. The rest lengths add up to the straight distance between the ends, so 10
// segments over 5 units rest at 0.5 each.
void VerletCableSim::Build(Vector3 start, Vector3 end)
{
    m_Particles.clear();
    m_Constraints.clear();
    const int segments = std::max(SimPoint, 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(segments), 0.0F, 1.0F);
        const Vector3 at = start + (end - start) * t;
        // Verlet stores no velocity: it is the difference of the two positions, so equal ones
        // start the particle at rest.
        m_Particles.push_back({.Pos = at, .OldPos = at});
        if (i > 0) {
            const size_t a = m_Particles.size() - 2;
            const size_t b = m_Particles.size() - 1;
            m_Constraints.push_back({a, b, (m_Particles[b].Pos - m_Particles[a].Pos).Magnitude()});
        }
    }
    if (Debug && DebugRoot && EndObj) {
        for (size_t i = 0; i < m_Particles.size(); ++i) {
            const Ref<Node> marker = engine::Instantiate(EndObj, DebugRoot);
            marker->SetLocalPosition({});
            marker->SetLocalRotation(Quaternion::Identity);
            marker->SetLocalScale(EndObj->LocalScale());
            m_DebugObjs.push_back(marker);
        }
    }
    // A following end is locked as well, so that neither gravity nor the constraints move it and
    // Step alone places it. There are at least two particles here, so the two ends are distinct.
    m_Particles.front().Locked = StartLocked || StartFollow;
    m_Particles.back().Locked = EndLocked || EndFollow;
}

void VerletCableSim::FixedUpdate()
{
    Step(Time::kFixedDeltaTime);
}

void VerletCableSim::Step(float h)
{
    if (m_Particles.empty()) {
        return;
    }
    // With h at 0.02 and Gravity at 9.8 this is 0.00392 downwards: a free particle at rest drops
    // 0.00392 in the first step and 0.00784 in the second, before the constraints act.
    const Vector3 fall = Vector3(0, -1, 0) * (h * h * Gravity);
    for (VerletCableParticle& particle : m_Particles) {
        if (!particle.Locked) {
            const Vector3 next = particle.Pos + (particle.Pos - particle.OldPos) + fall;
            particle.OldPos = particle.Pos;
            particle.Pos = next;
        }
    }
    for (int pass = 0; pass < Stiffness; ++pass) {
        Relax();
    }
    // Following ends are placed after the passes, so their neighbours feel the object's movement
    // only in the next step.
    if (StartFollow && StartObj) {
        m_Particles.front().Pos = StartObj->Position();
    }
    if (EndFollow && EndObj) {
        m_Particles.back().Pos = EndObj->Position();
    }
    if (Debug) {
        MoveMarkers();
    }
}

// Two particles at one place give no direction to push along: that constraint waits for a step that parts them,
// instead of filling the chain with numbers that are not numbers.
void VerletCableSim::Relax()
{
    // Corrections are applied at once, so a constraint works on positions that the one before it
    // has already moved. That is why one pass can leave some error for the next.
    for (const VerletCableConstraint& constraint : m_Constraints) {
        VerletCableParticle& a = m_Particles[constraint.A];
        VerletCableParticle& b = m_Particles[constraint.B];
        const Vector3 delta = b.Pos - a.Pos;
        const float distance = delta.Magnitude();
        if (!(distance > 0)) {
            continue;
        }
        // At rest length 0.5 and distance 0.6 the error is about 0.167, which times delta is 0.1
        // along the segment. A ForceFactory of 0.5 moves both ends by 0.05 and restores the
        // length; if one is locked, 0.05 remains for later passes.
        const float error = (distance - constraint.Length) / distance;
        if (!a.Locked) {
            a.Pos = a.Pos + delta * error * ForceFactory;
        }
        if (!b.Locked) {
            b.Pos = b.Pos - delta * error * ForceFactory;
        }
    }
}

void VerletCableSim::MoveMarkers()
{
    const float scale = GetNode()->LossyScale().x;
    for (size_t i = 0; i < m_DebugObjs.size() && i < m_Particles.size(); ++i) {
        if (!m_DebugObjs[i]) {
            continue;
        }
        m_DebugObjs[i]->SetPosition(m_Particles[i].Pos);
        if (i + 1 < m_Particles.size()) {
            const Vector3 along = m_Particles[i + 1].Pos - m_Particles[i].Pos;
            if (along.Magnitude() > 0) {
                m_DebugObjs[i]->SetRotation(Quaternion::LookRotation(along));
            }
            m_DebugObjs[i]->SetLocalScale({scale, scale, 1});
        }
    }
}

void VerletCableSim::LateUpdate()
{
    if (GenerateMesh) {
        Draw();
    }
}

void VerletCableSim::Draw()
{
    const Vector3 up = GetNode()->Forward();
    for (size_t i = 0; i + 1 < m_Particles.size(); ++i) {
        const Vector3 a = m_Particles[i].Pos;
        const Vector3 b = m_Particles[i + 1].Pos;
        // A NaN length would pass the shortness test below, since comparisons with NaN are false,
        // so the points are tested first.
        if (!IsNumber(a) || !IsNumber(b)) {
            continue;
        }
        const float length = (b - a).Magnitude();
        if (length < kShortestSegment) {
            continue;
        }
        const Matrix4x4 place = Matrix4x4::TRS(a, Quaternion::LookRotation(b - a, up), Vector3::One);
        engine::Graphics::DrawMeshInstanced(BuildSegmentMesh(i, length), 0, Mat, std::span(&place, 1),
                                            GetNode()->Layer());
    }
}

// The returned reference points into m_Meshes, so a later call for a higher segment may grow the
// list and invalidate it.
const Ptr<engine::Mesh>& VerletCableSim::BuildSegmentMesh(size_t i, float length)
{
    while (m_Meshes.size() <= i) {
        m_Meshes.push_back(New<engine::Mesh>());
    }
    const Ptr<engine::Mesh>& mesh = m_Meshes[i];
    mesh->Clear();
    const int sides = std::max(CylinderResolution, 1);
    const auto count = static_cast<uint32_t>(2 * sides + 2);
    const auto points = static_cast<float>(std::max(SimPoint, 1));
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> triangles;
    for (int k = 0; k <= sides; ++k) {
        const float angle = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / static_cast<float>(sides);
        const float x = std::cos(angle) * CylinderRadius;
        const float y = std::sin(angle) * CylinderRadius;
        vertices.emplace_back(x, y, 0);
        vertices.emplace_back(x, y, length);
        const float u = static_cast<float>(k) / static_cast<float>(sides);
        // For segment 3 of 10, v runs from 0.7 to 0.6, so the texture is spread over the whole
        // cable.
        uvs.emplace_back(u, 1 - static_cast<float>(i) / points);
        uvs.emplace_back(u, 1 - static_cast<float>(i + 1) / points);
        const auto s = static_cast<uint32_t>(2 * k);
        // The seam has its own pair of vertices so that u can reach 1. With 12 sides there are 26
        // vertices, and at k = 12 the indices 26 and 27 wrap to 0 and 1, which keeps them in range
        // and adds only a sliver of practically no width.
        for (const uint32_t index : {s, s + 2, s + 1, s + 2, s + 3, s + 1}) {
            triangles.push_back(index % count);
        }
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetUvs(0, std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

} // namespace Q7::ScriptGame
