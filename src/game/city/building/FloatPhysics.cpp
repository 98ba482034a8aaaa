/*
 * Ties floating boards together with spring joints and works out how high a board's deck stands at
 * a point. Connect checks the bodies, records the pair and has ConnectBody align the source and
 * put the joint on it. Joints are filed under their target, which is where Break and JointsTowards
 * look them up. GetBoardHeight does not use the joints: it finds the building in the cell and
 * keeps its results in the caller's probe.
 */
#include "game/city/building/FloatPhysics.h"

#include "base/math/Quaternion.h"
#include "core/log/D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Destroy.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"

#include <cmath>

namespace Q7::ScriptGame::City {
namespace {

constexpr float kAnchorHeight = 0.5F;
constexpr float kFlatEpsilon = 1e-5F;

} // namespace

// go is dereferenced and must not be null, while a null target is a valid way to just let the body
// move.
void FloatPhysics::Connect(const Ref<engine::Node>& go, const Ref<engine::Node>& target)
{
    if (go == target) {
        return;
    }
    const Ref<engine::RigidBody> body = go->GetComponent<engine::RigidBody>();
    if (!body) {
        D::I().Error("Source:{0} connect failed, no rigidbody.", go->Name);
        return;
    }
    // A pair already tied in either direction gets no second spring; the body is only set free.
    if (!target || m_ConnectPair.Exist(go, target)) {
        body->IsKinematic = false;
        return;
    }
    if (!target->GetComponent<engine::RigidBody>()) {
        D::I().Error("Target:{0} connect failed, no rigidbody.", target->Name);
        return;
    }
    // Held kinematic while it is moved and jointed, so that forces do not act on a half-finished
    // connection.
    body->IsKinematic = true;
    m_ConnectPair.Add(go, target);
    ConnectBody(go, target);
    body->IsKinematic = false;
}

void FloatPhysics::ConnectBody(const Ref<engine::Node>& go, const Ref<engine::Node>& target)
{
    // Tilts the board to the target's up direction and then takes over its local height. This
    // comes before the anchors, which are computed from the resulting pose.
    go->SetRotation(Quaternion::FromToRotation(go->Up(), target->Up()) * go->Rotation());
    Vector3 local = go->LocalPosition();
    local.y = target->LocalPosition().y;
    go->SetLocalPosition(local);

    const Ref<engine::RigidBody> body = go->GetComponent<engine::RigidBody>();
    const Ref<engine::RigidBody> targetBody = target->GetComponent<engine::RigidBody>();
    const Ref<engine::SpringJoint> joint = go->AddComponent<engine::SpringJoint>();
    joint->ConnectedBody = targetBody;
    joint->Spring = Spring;
    // A target of mass 20 and a body of mass 5 give a scale of 4.
    joint->MassScale = targetBody->Mass / body->Mass;
    joint->ConnectedMassScale = 1;
    m_GoConnectedJoints[target].push_back(joint);

    const Vector3 d = go->InverseTransformDirection(target->Position() - go->Position());
    // Direction to the target in the board's own space, flattened and made unit length, then
    // stretched by the collider's extents. An offset of (3, 0, 4) has length 5 and gives 0.6 and
    // 0.8; with extents of 2 and 1 the anchor is (1.2, 0.5, 0.8). Centres that nearly coincide
    // give 0 and 0 instead of a division by zero.
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    const float u = h > kFlatEpsilon ? d.x / h : 0.0F;
    const float w = h > kFlatEpsilon ? d.z / h : 0.0F;
    const Ref<engine::Collider> collider = go->GetComponent<engine::Collider>();
    const Vector3 e = collider ? collider->WorldBounds().extents : Vector3::Zero;
    joint->Anchor = Vector3(u * e.x, kAnchorHeight, w * e.z);
    // The same world point seen from the target, then set to the fixed anchor height in the
    // target's space.
    Vector3 connected = target->InverseTransformPoint(go->TransformPoint(joint->Anchor));
    connected.y = kAnchorHeight;
    joint->ConnectedAnchor = connected;
}

void FloatPhysics::Break(const Ref<engine::Node>& go)
{
    m_ConnectPair.Break(go);
    const auto found = m_GoConnectedJoints.find(go);
    if (found == m_GoConnectedJoints.end()) {
        return;
    }
    for (const Ref<engine::SpringJoint>& joint : found->second) {
        // The joint sits on the other board and may already have gone with it.
        if (joint) {
            engine::Destroy(joint);
        }
    }
    m_GoConnectedJoints.erase(found);
}

float FloatPhysics::GetBoardHeight(float x, float z) const
{
    // This probe lasts for one call, so nothing is reused; frequent callers should pass their own
    // to the other overload.
    BoardProbe probe;
    return GetBoardHeight(x, z, probe);
}

float FloatPhysics::GetBoardHeight(float x, float z, BoardProbe& probe) const
{
    const CityBlockMgr& blocks = CityBlockMgr::I();
    const int cellX = static_cast<int>(x);
    const int cellZ = static_cast<int>(z);
    // Comparing IdsVersion as well as the cell lets a point that stands still notice that the
    // block ids have changed.
    if (!probe.IsCellKept || probe.CellX != cellX || probe.CellZ != cellZ || probe.Ids != blocks.IdsVersion()) {
        int64_t id = 0;
        probe.OnBuilding = blocks.GetBlockIdData(cellX, cellZ, id, true);
        probe.CellX = cellX;
        probe.CellZ = cellZ;
        probe.Ids = blocks.IdsVersion();
        probe.IsCellKept = true;
        if (probe.OnBuilding && probe.Building.Id() != id) {
            probe.Building.Reset(id);
        }
    }
    if (!probe.OnBuilding) {
        return 0;
    }
    const RCityEntity* building = probe.Building.Get();
    // Looked at, not kept: the probe holds the board's model only where it worked out a height on it.
    const engine::Node* const model = building && building->IsBuilding() ? building->SceneNode() : nullptr;
    if (!model) {
        return 0;
    }
    // Asked for every worker in every frame: a worker that stands still on a board that did not move gets what it
    // got, and the way into the board's space is kept until the board moves.
    const std::uint32_t pose = model->PoseVersion();
    const bool sameModel = probe.Model.Get() == model;
    if (sameModel && probe.Pose == pose && probe.X == x && probe.Z == z) {
        return probe.Height;
    }
    // Setting the local y to 0 puts the point on the board's own plane, and the way back gives
    // that plane's world height, tilt included. On a level, unscaled board at height 0.2 the local
    // y of -0.2 becomes 0 and returns as 0.2, to which BoardDeckHeight is added.
    Vector3 local = model->WorldToLocal().MultiplyPoint3x4(Vector3(x, 0, z));
    local.y = 0;
    const float height = model->TransformPoint(local).y + BoardDeckHeight;
    if (!sameModel) {
        probe.Model = model;
    }
    probe.X = x;
    probe.Z = z;
    probe.Height = height;
    probe.Pose = pose;
    return height;
}

std::size_t FloatPhysics::JointsTowards(const Ref<engine::Node>& target) const
{
    const auto found = m_GoConnectedJoints.find(target);
    return found == m_GoConnectedJoints.end() ? 0 : found->second.size();
}

} // namespace Q7::ScriptGame::City
