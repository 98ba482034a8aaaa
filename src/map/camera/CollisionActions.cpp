/*
 * Corrects the camera's position when it runs into colliders on the camera layer. Both actions
 * share a precheck that switches them off and measures the move since the camera root was last
 * placed; they switch themselves on again only when they have a position to propose.
 * CameraCollisionResolve turns the move into a climb by the slope it finds and remembers between
 * frames whether it is touching. CameraCollisionResolveSphereCollider pushes the camera out of
 * spheres and keeps no such memory.
 */
#include "map/camera/CollisionActions.h"

#include "base/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/core/Map.h"
#include "map/data/MapData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QEL::Map {
namespace {

/// The overlap query never gives more than this many colliders.
constexpr size_t kMaxResults = 10;

// So tight that only values next to zero pass; a nearly upright face therefore gives a huge slope,
// not -1, and the limit on the climb has to tame it.
bool ApproximatelyZero(float value)
{
    return std::abs(value) < FLT_MIN * 8;
}

std::vector<Ref<Collider>> Overlap(Vector3 center, float radius, int layerMask)
{
    std::vector<Ref<Collider>> hits = Physics::OverlapSphere(center, radius, layerMask);
    if (hits.size() > kMaxResults) {
        hits.resize(kMaxResults);
    }
    return hits;
}

} // namespace

int CameraColliderLayerMask()
{
    // The remainder keeps the shift below 32, beyond which it would be undefined; a layer number
    // of -1 would give bit 31.
    return static_cast<int>(1u << (static_cast<unsigned>(Layers::FromName("camera_collider")) % 32u));
}

CameraCollisionMove CameraCollisionPrecheck(CameraAction& action, bool checkCollision, bool disabled, Vector3 position,
                                            Vector3& move)
{
    // Comes first so that every early return leaves the action off for this frame.
    action.SetEnabled(false);
    move = {};
    if (!checkCollision || MapCameraMgr::isMovingToTarget() || disabled) {
        return CameraCollisionMove::Off;
    }
    const Ptr<Map> map = Map::currentMap();
    // Above the height the map gives for its camera colliders there is nothing to hit, and the
    // query is spared.
    if (map && map->data() && position.y > map->data()->maxCameraColliderHeight()) {
        return CameraCollisionMove::Off;
    }
    const Ref<Node>& root = MapCameraMgr::MapCameraRoot();
    // Without a camera root the move is zero, which counts as standing still.
    move = position - (root ? root->Position() : position);
    // The limit is on the squared length, so moves shorter than about 1e-5 units count as still.
    // Callers treat Still and Off differently: only Off makes the resolving action forget that it
    // was touching.
    return move.SqrMagnitude() < 9.9999994e-11f ? CameraCollisionMove::Still : CameraCollisionMove::Moved;
}

// ---- CameraCollisionResolve

float CameraCollisionResolve::Trigger::GetColliderSlope(Vector3 newCameraPos, int layerMask) const
{
    const std::optional<RaycastHit> hit =
        Physics::Linecast(newCameraPos, newCameraPos + mDirection * mLength, layerMask);
    if (!hit) {
        // No hit and a level surface both give 0, and the caller then tries the next direction.
        return 0;
    }
    const Vector3 n = hit->Normal;
    if (ApproximatelyZero(n.y)) {
        return -1;
    }
    // Rise over run of the surface: a normal of (0.6, 0.8, 0) gives 0.75, so 4 units across need 3
    // units of climb. An upright face has no such ratio and is marked by -1 above.
    return std::sqrt(n.x * n.x + n.z * n.z) / std::abs(n.y);
}

CameraCollisionResolve::CameraCollisionResolve(CameraActionType type, float colliderRadius, float triggerLength)
    : CameraAction(type), mColliderRadius(colliderRadius), mLayerMask(CameraColliderLayerMask())
{
    SetMoveAxis(CameraMoveAxis::All);
    SetOwnAxis(CameraMoveAxis::All);
    // Makes the diagonal directions unit length, so that all eight probes reach equally far.
    const float d = 1 / std::sqrt(2.0f);
    for (const Vector3 direction : {Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(-1, 0, 0), Vector3(1, 0, 0),
                                    Vector3(-d, 0, d), Vector3(d, 0, d), Vector3(-d, 0, -d), Vector3(d, 0, -d)}) {
        mTriggers.emplace_back(triggerLength, direction);
    }
}

void CameraCollisionResolve::UpdateImpl(Vector3 p)
{
    mCurrentCameraPos = p;
    Vector3 move;
    const CameraCollisionMove found = CameraCollisionPrecheck(*this, mCheckCollision, mInternalDisableFlag, p, move);
    if (found == CameraCollisionMove::Off) {
        mIsTouching = false;
    }
    if (found != CameraCollisionMove::Moved) {
        return;
    }
    // The position the camera root still has, before this frame's move.
    const Vector3 old = p - move;
    // Relies on the touching flag of an earlier frame, and undoes the sideways part of the move
    // too.
    if (move.y < 0 && mIsTouching) {
        // A touching camera may not come down.
        mCurrentCameraPos = old;
        SetEnabled(true);
        return;
    }
    if (Overlap(p, mColliderRadius, mLayerMask).empty()) {
        mIsTouching = false;
        mTouchingSlope = 0;
        return;
    }
    mIsTouching = true;
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const float lowest = setting ? setting->cameraMinHeight() : 0;
    // The probe starts half a radius below the camera, to meet the slope it is sinking into, but
    // not below the setting's minimum height.
    const Vector3 probe(p.x, std::max(p.y - 0.5f * mColliderRadius, lowest), p.z);
    // The first direction with a slope wins, the four straight ones before the diagonals. When
    // none finds any, the slope of the earlier contact stays in use.
    for (const Trigger& trigger : mTriggers) {
        const float slope = trigger.GetColliderSlope(probe, mLayerMask);
        if (slope != 0) {
            mTouchingSlope = slope;
            break;
        }
    }
    SetEnabled(true);
    if (mTouchingSlope > 0) {
        const float across = std::sqrt(move.x * move.x + move.z * move.z);
        // The climb replaces the move's own height change and is at most 10 units a frame. Moving
        // 4 units across on a slope of 0.75 puts the camera 3 above its old height.
        mCurrentCameraPos = {p.x, old.y + Clamp(across * mTouchingSlope, 0.0f, 10.0f), p.z};
    } else if (mTouchingSlope < 0) {
        // Against an upright face the whole attempted move turns into rising.
        mCurrentCameraPos = {old.x, old.y + move.Magnitude(), old.z};
    }
}

Vector3 CameraCollisionResolve::GetTargetPosition()
{
    // Asking for the position is not free of effects: each call also has the manager update its
    // rotate centre.
    MapCameraMgr::UpdateRotateCenter();
    return mCurrentCameraPos;
}

// ---- CameraCollisionResolveSphereCollider

CameraCollisionResolveSphereCollider::CameraCollisionResolveSphereCollider(CameraActionType type)
    : CameraAction(type), mLayerMask(CameraColliderLayerMask())
{
    SetMoveAxis(CameraMoveAxis::All);
    SetOwnAxis(CameraMoveAxis::All);
}

void CameraCollisionResolveSphereCollider::UpdateImpl(Vector3 p)
{
    mCurrentCameraPos = p;
    Vector3 move;
    const Ref<SphereCollider> own = MapCameraMgr::cameraCollider();
    if (CameraCollisionPrecheck(*this, mCheckCollision, mInternalDisableFlag, p, move) != CameraCollisionMove::Moved ||
        !own) {
        return;
    }
    const float ownRadius = own->WorldRadius();
    const std::vector<Ref<Collider>> hits = Overlap(p, ownRadius, mLayerMask);
    if (hits.empty()) {
        return;
    }
    // Set even if no hit turns out to be a usable sphere; the proposal is then the unchanged
    // position.
    SetEnabled(true);
    // The highest of the places that free the camera from a sphere; the camera stays where it is when none lies
    // above the ground.
    bool found = false;
    Vector3 best;
    for (const Ref<Collider>& hit : hits) {
        const auto* sphere = dynamic_cast<const SphereCollider*>(hit.Get());
        // The query can return the camera's own collider, which must not push the camera away from
        // itself.
        if (!sphere || hit == Ref<Collider>(own)) {
            continue;
        }
        const Vector3 v = p - sphere->WorldBounds().center;
        const float length = v.Magnitude();
        // At the very centre of a sphere there is no direction to leave by, so the candidate is
        // the present position.
        const Vector3 away = length > 1e-5f ? v / length : Vector3();
        // Moves the camera straight away from the sphere's centre until the two surfaces just
        // touch: with radii 1 and 3 and the centres 2.5 apart, by 1.5. Each candidate starts from
        // the same position and frees the camera from that one sphere.
        const Vector3 candidate = p + away * (ownRadius + sphere->WorldRadius() - length);
        if (candidate.y > (found ? best.y : 0.0f)) {
            best = candidate;
            found = true;
        }
    }
    if (found) {
        mCurrentCameraPos = best;
    }
}

Vector3 CameraCollisionResolveSphereCollider::GetTargetPosition()
{
    MapCameraMgr::UpdateRotateCenter();
    return mCurrentCameraPos;
}

} // namespace QEL::Map
