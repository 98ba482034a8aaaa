#pragma once

#include "water/Fwd.h"

#include "base/math/Bounds.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "water/buoyancy/BuoyancyParam.h"

#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class RigidBody;
} // namespace engine

namespace HVN {

class WaterSystem;

/// Floats a rigid body on the water: its volume is cut into a few sample points, and at each physics step every point
/// below the surface gets a buoyant force, a damping force and a push along the surface's slope. By default the force
/// settings come from the shared calm or storm set, and the body is held within limits of its local pose, so that a
/// floating child only bobs and sways under its parent. Main thread only.
class HV_Buoyancy : public engine::Component
{
public:
    enum class ModelSourceEnum
    {
        Collider = 0,
        Mesh = 1,
    };

    static constexpr float MaxAngle = 12;
    static constexpr float MaxOffsetY = 4;
    static constexpr float WATER_DENSITY = 1000;

    /// Set by the weather while the storm blows.
    static bool IsStorm;
    /// The water that every floating body asks; none floats nothing.
    static base::Ref<WaterSystem> WaterInstance;
    static BuoyancyParam NormalParam;
    static BuoyancyParam StormParam;
    static BuoyancyParam& Param() { return IsStorm ? StormParam : NormalParam; }

    static void RegisterType();

    /// Cuts a box into cell centres, x outermost; with one vertical slice the points lie on its bottom face.
    static std::vector<base::Vector3> SliceBox(const base::Bounds& box, int slicesX, int slicesY, int slicesZ);
    /// Merges the closest pair into its midpoint until at most `target` points are left.
    static void WeldPoints(std::vector<base::Vector3>& points, int target);

    const std::vector<base::Vector3>& Voxels() const { return voxels; }

    std::optional<base::Vector3> TargetPos;
    bool UseStaticBuoyancyParam = true;
    float FloatTargetForce = 2;
    ModelSourceEnum VolumeSource = ModelSourceEnum::Mesh;
    base::Ref<engine::Node> OvverideCenterOfMass;
    float Density = 450;
    int SlicesPerAxisX = 2;
    int SlicesPerAxisY = 2;
    int SlicesPerAxisZ = 2;
    bool isConcave = false;
    int VoxelsLimit = 16;
    float AngularDrag = 0.25f;
    float Drag = 0.25f;
    float NormalForce = 0.2f;
    bool DebugForces = false;
    bool isRestrictY = false;
    bool localRestrict = false;
    float WaterPosOffsetY = 0;
    float CenterOfMassY = -3;
    float Damper = 0.1f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    std::vector<base::Vector3> SliceIntoVoxels(bool concave) const;
    bool IsPointInsideCollider(base::Vector3 worldPoint) const;
    void UpdateForceParameters();
    void ApplyRestriction();

    float m_ArchimedesForceMagnitude = 0;
    base::Vector3 localArchimedesForce;
    std::vector<base::Vector3> voxels;
    std::vector<base::Vector3> currentForces;
    bool isMeshCollider = false;
    std::vector<std::pair<base::Vector3, base::Vector3>> debugForces;
    base::Ref<engine::RigidBody> rigidBody;
    base::Ref<engine::Collider> collider;
    float bounceMaxSize = 0;
    base::Vector3 originalPosition;
    base::Vector3 m_LocalRestrictPos;
    base::Vector3 m_LocalRestrictEuler;
};

} // namespace HVN
