#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace Q7::ScriptGame {

struct VerletCableParticle
{
    Vector3 Pos;
    Vector3 OldPos;
    bool Locked = false;
};

/// A distance constraint between two particles of a cable, by their indices, with the rest length it was made at.
struct VerletCableConstraint
{
    size_t A = 0;
    size_t B = 0;
    float Length = 0;
};

/// A rope or cable between two objects: a chain of particles under gravity by position Verlet, held together by
/// distance constraints relaxed `Stiffness` times a physics step, each end locked or following its object, and drawn
/// as a cylinder for each segment. Main thread only.
class VerletCableSim final : public Component
{
public:
    static void RegisterType();

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    /// One physics step of `h` seconds.
    void Step(float h);
    /// The cylinder of segment `i`, of length `length`, into the segment's reusable mesh.
    const Ptr<engine::Mesh>& BuildSegmentMesh(size_t i, float length);

    const std::vector<VerletCableParticle>& Particles() const { return m_Particles; }
    const std::vector<VerletCableConstraint>& Constraints() const { return m_Constraints; }
    const std::vector<Ptr<engine::Mesh>>& Meshes() const { return m_Meshes; }

    Ref<Node> StartObj;
    Ref<Node> EndObj;
    int SimPoint = 10;
    int Stiffness = 3;
    float ForceFactory = 0.5F;
    float Gravity = 9.8F;
    bool StartLocked = false;
    bool EndLocked = false;
    bool StartFollow = false;
    bool EndFollow = false;
    bool GenerateMesh = false;
    int CylinderResolution = 12;
    float CylinderRadius = 1;
    Ptr<engine::Material> Mat;
    bool Debug = false;
    Ref<Node> DebugRoot;

private:
    void Build(Vector3 start, Vector3 end);
    void Relax();
    void MoveMarkers();
    void Draw();

    std::vector<VerletCableParticle> m_Particles;
    std::vector<Ptr<engine::Mesh>> m_Meshes;
    std::vector<VerletCableConstraint> m_Constraints;
    std::vector<Ref<Node>> m_DebugObjs;
};

} // namespace Q7::ScriptGame
