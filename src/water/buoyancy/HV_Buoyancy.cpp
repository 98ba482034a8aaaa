/*
 * Floats a rigid body by cutting its volume into sample points and lifting each by its depth in
 * the water. Enabling looks up the body and collider, makes the points in the body's frame and
 * works out the lift that each carries. Every physics step refreshes the force settings, asks the
 * water for its surface at each point and applies lift, damping and a sideways push there. The
 * step ends by pulling the body towards `TargetPos` if one is set, or else by restricting its
 * place and angles. The water, the storm flag and both parameter sets are static, so all bodies
 * share them.
 */
#include "water/buoyancy/HV_Buoyancy.h"

#include "base/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "water/buoyancy/HV_WaterDynamicScripts.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace HVN {

using base::Vector3;

bool HV_Buoyancy::IsStorm = false;
// While this is empty, `FixedUpdate` does nothing.
base::Ref<WaterSystem> HV_Buoyancy::WaterInstance;
// The values follow the order of the fields in `BuoyancyParam`. The storm set halves the drag,
// from 8 to 4, and raises the angular drag from 35 to 200.
BuoyancyParam HV_Buoyancy::NormalParam{330, 8, 35, 1, -3, 3, 0.5f};
BuoyancyParam HV_Buoyancy::StormParam{330, 4, 200, 1, -3, 2, 0.7f};

namespace {

/// An angle in 0..360.
float Wrap360(float degrees)
{
    // `fmod` keeps the sign of its input: -390 gives -30, which becomes 330.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

/// Keeps an angle within `MaxAngle` of the recorded one, the short way round.
float LimitAngle(float b, float a)
{
    if (a + HV_Buoyancy::MaxAngle < b && b < a + 360 - HV_Buoyancy::MaxAngle) {
        return b > a + 180 ? a + 360 - HV_Buoyancy::MaxAngle : a + HV_Buoyancy::MaxAngle;
    }
    return b;
}

} // namespace

void HV_Buoyancy::RegisterType()
{
    engine::ReflectEnum<ModelSourceEnum>("ModelSourceEnum",
                                         {{"Collider", ModelSourceEnum::Collider}, {"Mesh", ModelSourceEnum::Mesh}});
    engine::Reflect<HV_Buoyancy, engine::Component>("HV_Buoyancy")
        .Field("UseStaticBuoyancyParam", &HV_Buoyancy::UseStaticBuoyancyParam)
        .Field("FloatTargetForce", &HV_Buoyancy::FloatTargetForce)
        .Field("VolumeSource", &HV_Buoyancy::VolumeSource)
        .Field("OvverideCenterOfMass", &HV_Buoyancy::OvverideCenterOfMass)
        .Field("Density", &HV_Buoyancy::Density)
        .Field("SlicesPerAxisX", &HV_Buoyancy::SlicesPerAxisX)
        .Field("SlicesPerAxisY", &HV_Buoyancy::SlicesPerAxisY)
        .Field("SlicesPerAxisZ", &HV_Buoyancy::SlicesPerAxisZ)
        .Field("isConcave", &HV_Buoyancy::isConcave)
        .Field("VoxelsLimit", &HV_Buoyancy::VoxelsLimit)
        .Field("AngularDrag", &HV_Buoyancy::AngularDrag)
        .Field("Drag", &HV_Buoyancy::Drag)
        .Field("NormalForce", &HV_Buoyancy::NormalForce)
        .Field("DebugForces", &HV_Buoyancy::DebugForces)
        .Field("isRestrictY", &HV_Buoyancy::isRestrictY)
        .Field("localRestrict", &HV_Buoyancy::localRestrict)
        .Field("WaterPosOffsetY", &HV_Buoyancy::WaterPosOffsetY)
        .Field("CenterOfMassY", &HV_Buoyancy::CenterOfMassY)
        .Field("Damper", &HV_Buoyancy::Damper);
}

void HV_Buoyancy::OnEnable()
{
    HV_WaterDynamicScripts::AddBuoyancyScript(*this);
    debugForces.clear();
    rigidBody = GetNode()->GetComponent<engine::RigidBody>();
    collider = GetNode()->GetComponent<engine::Collider>();
    originalPosition = GetNode()->Position();
    bounceMaxSize = 0;
    if (collider) {
        const Vector3 size = collider->WorldBounds().Size();
        bounceMaxSize = std::max({size.x, size.y, size.z});
    }
    isMeshCollider = static_cast<bool>(GetNode()->GetComponent<engine::MeshCollider>());
    // The body keeps its centre of mass in its own frame, so the marker's world position is
    // converted.
    if (OvverideCenterOfMass && rigidBody) {
        rigidBody->CenterOfMass = GetNode()->InverseTransformPoint(OvverideCenterOfMass->Position());
    }
    // Only a mesh collider marked as concave pays for the ray test of each cell; other shapes take
    // the whole grid.
    voxels = SliceIntoVoxels(isMeshCollider && isConcave);
    // Sized before welding, which can only shorten `voxels`, so an index into the points is valid
    // here too.
    currentForces.assign(voxels.size(), Vector3::Zero);
    WeldPoints(voxels, VoxelsLimit);
    // Comes after welding, because the total lift is divided by the number of points that remain.
    UpdateForceParameters();
}

void HV_Buoyancy::OnDisable()
{
    HV_WaterDynamicScripts::RemoveBuoyancyScript(*this);
}

// Gives the centres of the grid's cells, in the frame of the box passed in. A slice count of zero
// on one axis gives no points at all.
std::vector<Vector3> HV_Buoyancy::SliceBox(const base::Bounds& box, int slicesX, int slicesY, int slicesZ)
{
    std::vector<Vector3> points;
    const Vector3 size = box.Size();
    const Vector3 min = box.Min();
    for (int i = 0; i < slicesX; ++i) {
        for (int j = 0; j < slicesY; ++j) {
            for (int k = 0; k < slicesZ; ++k) {
                // Two slices of a box 4 high lie at 1 and 3 above its bottom. A single slice lies
                // on the bottom itself, not at half height.
                const float y = slicesY < 2 ? 0.0f : (static_cast<float>(j) + 0.5f) * size.y / slicesY;
                points.emplace_back(min.x + (static_cast<float>(i) + 0.5f) * size.x / slicesX, min.y + y,
                                    min.z + (static_cast<float>(k) + 0.5f) * size.z / slicesZ);
            }
        }
    }
    return points;
}

std::vector<Vector3> HV_Buoyancy::SliceIntoVoxels(bool concave) const
{
    engine::Node& node = *GetNode();
    base::Bounds box{node.Position(), Vector3::Zero};
    // The collider's bounds are used when asked for, then the renderer's, then the collider's as a
    // fallback. With neither, the box stays a point at the node's position.
    if (VolumeSource == ModelSourceEnum::Collider && collider) {
        box = collider->WorldBounds();
    } else if (const auto renderer = node.GetComponent<engine::Renderer>()) {
        box = renderer->WorldBounds();
    } else if (collider) {
        box = collider->WorldBounds();
    }
    const auto toLocal = [&node](const std::vector<Vector3>& world) {
        std::vector<Vector3> local;
        for (const Vector3& point : world) {
            local.push_back(node.InverseTransformPoint(point));
        }
        return local;
    };
    if (concave) {
        // The inside test casts rays in the world, so it takes the world's cell centres; only the points kept are
        // converted into the body's frame, the fallback centre as well.
        std::vector<Vector3> inside;
        for (const Vector3& centre : SliceBox(box, SlicesPerAxisX, SlicesPerAxisY, SlicesPerAxisZ)) {
            if (IsPointInsideCollider(centre)) {
                inside.push_back(centre);
            }
        }
        if (inside.empty()) {
            inside.push_back(box.center);
        }
        return toLocal(inside);
    }
    // A box collider is cut in its own frame, whatever `VolumeSource` says. The points then fit
    // the box at any rotation, while world bounds would grow as it turns.
    if (const auto boxCollider = node.GetComponent<engine::BoxCollider>()) {
        const base::Bounds local{boxCollider->Center, boxCollider->Size};
        return SliceBox(local, SlicesPerAxisX, SlicesPerAxisY, SlicesPerAxisZ);
    }
    return toLocal(SliceBox(box, SlicesPerAxisX, SlicesPerAxisY, SlicesPerAxisZ));
}

// Casts a ray towards the point from each of six sides, and counts it as inside only if the
// collider is hit every time before the point is reached. A hollow enclosed on all six sides
// therefore counts as inside as well.
bool HV_Buoyancy::IsPointInsideCollider(Vector3 worldPoint) const
{
    if (!collider) {
        return false;
    }
    constexpr float reach = 1000;
    for (const Vector3 direction :
         {Vector3::Up, Vector3::Down, Vector3::Left, Vector3::Right, Vector3::Forward, Vector3::Back}) {
        const base::Ray ray(worldPoint + direction * reach, -direction);
        if (!collider->Raycast(ray, reach)) {
            return false;
        }
    }
    return true;
}

// Replaces the closest pair by its middle until `target` points are left: 0, 1 and 5 on a line
// become 5 and 0.5 for a target of 2. Every round compares all pairs, so large grids are costly.
void HV_Buoyancy::WeldPoints(std::vector<Vector3>& points, int target)
{
    // A target of 1 or less means no welding, not a single point.
    if (target <= 1 || points.size() <= 2) {
        return;
    }
    while (points.size() > static_cast<std::size_t>(target)) {
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                const float distance = Vector3::Distance(points[i], points[j]);
                if (distance < best) {
                    best = distance;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        const Vector3 middle = (points[bestI] + points[bestJ]) * 0.5f;
        // `bestJ` is the larger index and goes first; erasing `bestI` before it would shift the
        // point that it names.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(bestJ));
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(bestI));
        points.push_back(middle);
    }
}

// Runs at every physics step as well as on enabling, so changed settings reach the body while it
// floats.
void HV_Buoyancy::UpdateForceParameters()
{
    if (!rigidBody) {
        return;
    }
    engine::RigidBody& body = *rigidBody;
    const auto update = [](float& value, float wanted) {
        // A difference of 0.01 or less is ignored: a value of 0.5 stays when 0.505 is wanted.
        if (std::abs(value - wanted) > 0.01f) {
            value = wanted;
        }
    };
    const float count = static_cast<float>(std::max<std::size_t>(voxels.size(), 1));
    const float gravity = std::abs(engine::Physics::kGravity.y);
    if (UseStaticBuoyancyParam) {
        const BuoyancyParam& p = Param();
        update(body.Mass, p.StaticMass);
        update(body.Drag, p.StaticDrag);
        update(body.AngularDrag, p.StaticAngularDrag);
        // Only the height is compared, but the whole vector is replaced. The shared set thus also
        // overrides a centre taken from `OvverideCenterOfMass`.
        if (std::abs(body.CenterOfMass.y - p.StaticCenterOfMass) > 0.01f) {
            body.CenterOfMass = {0, p.StaticCenterOfMass, 0};
        }
        update(Damper, p.StaticDamper);
        NormalForce = p.StaticNormalForce;
        const float density = p.StaticDensity > 0 ? p.StaticDensity : 10;
        // Mass over density is the volume, and the water it displaces gives the lift. At density
        // 330 a fully submerged body gets 1000 / 330 ≈ 3 times its weight, shared equally among
        // the points.
        localArchimedesForce = {0, body.Mass / density * gravity * 1000 / count, 0};
        localRestrict = true;
        return;
    }
    update(body.AngularDrag, AngularDrag);
    update(body.Drag, Drag);
    // With a marker set, the centre of mass that `OnEnable` took from it stays.
    if (!OvverideCenterOfMass && std::abs(body.CenterOfMass.y - CenterOfMassY) > 0.01f) {
        body.CenterOfMass = {0, CenterOfMassY, 0};
    }
    m_ArchimedesForceMagnitude = body.Mass / Density * gravity * WATER_DENSITY;
    localArchimedesForce = {0, m_ArchimedesForceMagnitude / count, 0};
}

void HV_Buoyancy::FixedUpdate()
{
    if (!WaterInstance || !rigidBody) {
        return;
    }
    if (DebugForces) {
        debugForces.clear();
    }
    UpdateForceParameters();
    engine::Node& node = *GetNode();
    engine::RigidBody& body = *rigidBody;
    float submerged = 0;
    for (std::size_t i = 0; i < voxels.size(); ++i) {
        const Vector3 p = node.TransformPoint(voxels[i]);
        bool isEmpty = false;
        const HV_WaterSurfaceData answer = WaterInstance->GetWaterSurfaceData(p, isEmpty);
        // One point reported as empty is enough to freeze the body and switch this component off.
        // Enabling it again does not clear `IsKinematic`.
        if (isEmpty) {
            body.IsKinematic = true;
            SetEnabled(false);
            return;
        }
        // Until the water has an actual answer, the point repeats its last force, which starts at
        // zero.
        Vector3 force = currentForces.at(i);
        if (answer.IsActualDataReady) {
            // The depth below the surface, limited to 0..1, so anything deeper than one unit gets
            // no more lift.
            float k = answer.Position.y + WaterPosOffsetY - p.y;
            const Vector3 v = body.GetPointVelocity(p);
            const float u = body.Mass * Damper;
            // Taken from the speed at this point, which includes the body's spin, so it slows
            // rocking too. Above the water a fifth of it remains.
            Vector3 damping = v * -u;
            if (k > 1) {
                k = 1;
            } else if (k < 0) {
                k = 0;
                damping = v * (-0.2f * u);
            }
            const float push = body.Mass * NormalForce;
            // The root makes lift rise quickly near the surface: a depth of 0.25 already gives
            // half. The push follows the tilt of the surface sideways. Only the lift is divided by
            // the number of points, so more points add up to more damping and push.
            force = damping + localArchimedesForce * std::sqrt(k) +
                    Vector3(push * answer.Normal.x, 0, push * answer.Normal.z);
            currentForces.at(i) = force;
            submerged += k;
        }
        body.AddForceAtPosition(force, p);
        if (DebugForces) {
            debugForces.emplace_back(p, force);
        }
    }
    if (TargetPos) {
        const Vector3 offset = *TargetPos - node.Position();
        // The length is squared, so the target counts as reached within 0.1 units.
        if (offset.SqrMagnitude() > 0.01f) {
            Vector3 direction(offset.x, 0, offset.z);
            // A target straight above or below leaves no horizontal direction, and normalizing
            // that would divide by zero.
            direction = direction.Magnitude() > 0.00001f ? direction.Normalized() : Vector3::Zero;
            const float share =
                std::clamp(submerged / static_cast<float>(std::max<std::size_t>(voxels.size(), 1)), 0.0f, 1.0f);
            // Acting at the centre of mass, the pull does not turn the body. It weakens with the
            // average depth of the points and vanishes out of the water.
            body.AddForceAtPosition(direction * (FloatTargetForce * m_ArchimedesForceMagnitude * std::sqrt(share)),
                                    body.WorldCenterOfMass());
        } else {
            // On arrival the place and angles reached become the ones that `ApplyRestriction`
            // holds from the next step on.
            TargetPos.reset();
            m_LocalRestrictPos = node.LocalPosition();
            const Vector3 euler = node.LocalEulerAngles();
            m_LocalRestrictEuler = {Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z)};
        }
        // The restriction is skipped while there is a target, as it would pin the very x and z
        // that have to change.
        return;
    }
    ApplyRestriction();
}

// Corrects the node directly rather than by forces. The world height is set first and the local
// limits after it, so the local limits have the last word.
void HV_Buoyancy::ApplyRestriction()
{
    engine::Node& node = *GetNode();
    if (isRestrictY) {
        const Vector3 position = node.Position();
        node.SetPosition({position.x, originalPosition.y, position.z});
    }
    if (!localRestrict) {
        return;
    }
    const Vector3 local = node.LocalPosition();
    // Sideways the body is held at the recorded place; its height may move by `MaxOffsetY` either
    // way from the parent's origin, not from the recorded height.
    node.SetLocalPosition({m_LocalRestrictPos.x, std::clamp(local.y, -MaxOffsetY, MaxOffsetY), m_LocalRestrictPos.z});
    const Vector3 euler = node.LocalEulerAngles();
    // The heading is put back exactly. The other two angles are wrapped first, since the recorded
    // ones were wrapped as well.
    node.SetLocalEulerAngles({LimitAngle(Wrap360(euler.x), m_LocalRestrictEuler.x), m_LocalRestrictEuler.y,
                              LimitAngle(Wrap360(euler.z), m_LocalRestrictEuler.z)});
}

} // namespace HVN
