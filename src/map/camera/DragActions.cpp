#include "map/camera/DragActions.h"

#include "base/math/Quaternion.h"
#include "base/math/Scalar.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/camera/ZoomActions.h"
#include "map/core/Map.h"
#include "map/touch/MapTouchManager.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

constexpr float kZeroSquared = 9.9999994e-11f;

Vector3 GroundPoint(Vector2 screen)
{
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    return ZoomActionBase::FromScreenToWorldPosition(screen, cameras ? cameras->firstCamera() : nullptr);
}

Vector3 Normalised(Vector3 v)
{
    const float length = v.Magnitude();
    return length <= 1e-5f ? Vector3::Zero : v / length;
}

float GameTime()
{
    return static_cast<float>(Time::ScaledTime());
}

} // namespace

// ---- Drag

CameraDrag::CameraDrag(CameraActionType type, float inertiaDuration, float endingDuration)
    : CameraAction(type), mInertiaDuration(inertiaDuration), mSlowTime(endingDuration)
{
    SetMoveAxis(CameraMoveAxis::Horizontal);
    SetOwnAxis(CameraMoveAxis::Horizontal);
    mTouchies.reserve(100);
}

void CameraDrag::SetOn(bool on)
{
    mOn = on;
    if (!on) {
        SetFinished(true);
    }
}

void CameraDrag::TurnOn(bool on)
{
    mOn = on;
    if (!on) {
        SetFinished(true);
        OnFinish();
    }
}

void CameraDrag::Finish()
{
    const bool wasEnabled = enabled();
    SetFinished(true);
    if (!wasEnabled) {
        // The manager calls the finish of an action that was running; one that was not gets it here.
        OnFinish();
    }
}

void CameraDrag::UpdateImpl(Vector3 currentCameraPos)
{
    mTargetPosition = currentCameraPos;
    mDragMoveOffset = Vector3::Zero;
    const int count = MapTouchManager::touchCount();
    if (count == 1 && mOn) {
        if (mCameraState == CameraState::BouncingBack) {
            return;
        }
        const Ptr<IMapTouch> touch = MapTouchManager::GetTouch(0);
        if (!touch) {
            return;
        }
        const Vector3 prev = GroundPoint(touch->lastPosition());
        const Vector3 cur = GroundPoint(touch->position());
        mDragMoveOffset = {prev.x - cur.x, 0, prev.z - cur.z};
        switch (touch->state()) {
        case MapTouchState::Touch:
            mTouchStartWorldPos = cur;
            mCameraState = CameraState::Dragging;
            mInertiaVelocity = Vector3::Zero;
            mCanDrag = !touch->blockUIDrag();
            mTouchies.clear();
            MapCameraMgr::OnStartDraggingCamera(currentCameraPos);
            break;
        case MapTouchState::Touching: {
            mCameraState = CameraState::Dragging;
            const Vector2 moved = touch->position() - touch->lastPosition();
            if (std::abs(moved.x) > 5 || std::abs(moved.y) > 5) {
                mDragDir = Normalised(mTouchStartWorldPos - cur);
                mTouchies.push_back({(cur - prev).Magnitude(), GameTime(), touch->position()});
            }
            if (mCanDrag) {
                SetEnabled(true);
            } else {
                Finish();
            }
            break;
        }
        case MapTouchState::Release: {
            MapCameraMgr::OnStopDraggingCamera(currentCameraPos);
            if (CheckBouncing(currentCameraPos)) {
                return;
            }
            const float now = GameTime();
            const auto old = std::find_if(mTouchies.begin(), mTouchies.end(),
                                          [&](const TouchItem& item) { return item.timeStamp >= now - 0.1f; });
            mTouchies.erase(mTouchies.begin(), old);
            if (!mTouchies.empty()) {
                float sum = 0;
                for (const TouchItem& item : mTouchies) {
                    sum += item.movedDistance;
                }
                const float span = now - mTouchies.front().timeStamp;
                if (span > 0 && mTouchies.size() >= 2) {
                    mInertiaSpeed = mDragDir.Magnitude() * (sum / span);
                    mInertiaVelocity = Normalised(mDragDir);
                    mInertiaElapsedTime = 0;
                    mCameraState = CameraState::MovingByInertia;
                    mSlowSpeed = mInertiaSpeed * 0.01f;
                    return;
                }
            }
            Finish();
            break;
        }
        }
    } else if (count == 2) {
        Finish();
    }
}

bool CameraDrag::CheckBouncing(Vector3 cameraPos)
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    if (!map || !cameras || !cameras->transform()) {
        return false;
    }
    const Vector3 v = Map::GetViewCenterFromCamera(cameras->transform()->Forward(), cameraPos);
    const Vector3 origin = map->origin();
    const float maxX = origin.x + map->mapWidth();
    const float maxZ = origin.z + map->mapHeight();
    const bool inside = v.x >= origin.x && v.x <= maxX && v.z >= origin.z && v.z <= maxZ;
    if (inside || MapCameraMgr::bounceRange() == 0) {
        MapCameraMgr::SetBounceRange(0);
        return false;
    }
    mCameraState = CameraState::BouncingBack;
    mBounceStartPos = cameraPos;
    mBounceEndPos = map->CalculateCameraPositionFromLookAtPosition(std::clamp(v.x, origin.x, maxX),
                                                                   std::clamp(v.z, origin.z, maxZ), cameraPos.y, 0);
    mBounceSpeed = std::max(mBounceMinSpeed, (mBounceEndPos - mBounceStartPos).Magnitude() / mBounceDuration);
    MapCameraMgr::EnableCameraZoom(false);
    return true;
}

Vector3 CameraDrag::GetTargetPosition()
{
    Vector3 position = mTargetPosition;
    if (!mOn) {
        return position;
    }
    const float dt = Time::DeltaTime();
    switch (mCameraState) {
    case CameraState::Dragging:
        if (mDragMoveOffset.SqrMagnitude() >= kZeroSquared) {
            MapCameraMgr::UpdateRotateCenter();
        }
        position = MapCameraMgr::updatedCameraPosition() + mDragMoveOffset;
        MapCameraMgr::OnDraggingCamera(position);
        break;
    case CameraState::MovingByInertia:
        position = Glide(dt);
        MapCameraMgr::UpdateRotateCenter();
        break;
    case CameraState::SlowMovement:
        position = Slow(dt);
        MapCameraMgr::UpdateRotateCenter();
        break;
    case CameraState::BouncingBack:
        position = Bounce(dt);
        MapCameraMgr::UpdateRotateCenter();
        break;
    case CameraState::Invalid:
        break;
    }
    return position;
}

Vector3 CameraDrag::Glide(float dt)
{
    mInertiaElapsedTime += dt;
    const bool ended = mInertiaElapsedTime >= mInertiaDuration;
    if (ended) {
        mInertiaElapsedTime = mInertiaDuration;
    }
    const float t = mInertiaDuration == 0 ? 1 : Clamp01(mInertiaElapsedTime / mInertiaDuration);
    const float speed = Utils::EaseOutExpo(mInertiaSpeed, mSlowSpeed, t);
    if (ended) {
        mCameraState = CameraState::SlowMovement;
        mInertiaElapsedTime = 0;
    }
    return MapCameraMgr::updatedCameraPosition() + mInertiaVelocity * (speed * dt);
}

Vector3 CameraDrag::Slow(float dt)
{
    mInertiaElapsedTime += dt;
    const bool ended = mInertiaElapsedTime >= mSlowTime;
    if (ended) {
        mInertiaElapsedTime = mSlowTime;
    }
    const float t = mSlowTime == 0 ? 1 : Clamp01(mInertiaElapsedTime / mSlowTime);
    const float speed = Utils::EaseOutQuad(mSlowSpeed, 0, t);
    const Vector3 position = MapCameraMgr::updatedCameraPosition() + mInertiaVelocity * (speed * dt);
    if (ended) {
        SetFinished(true);
    }
    return position;
}

Vector3 CameraDrag::Bounce(float dt)
{
    if ((mBounceStartPos - mBounceEndPos).SqrMagnitude() < kZeroSquared) {
        // Arrived: the drag ends, so that it holds no later action back.
        mCameraState = CameraState::Invalid;
        MapCameraMgr::SetBounceRange(0);
        MapCameraMgr::EnableCameraZoom(true);
        SetFinished(true);
        return mBounceEndPos;
    }
    mBounceStartPos = Vector3::MoveTowards(mBounceStartPos, mBounceEndPos, mBounceSpeed * dt);
    return mBounceStartPos;
}

void CameraDrag::OnFinishImpl()
{
    if (mCameraState == CameraState::BouncingBack) {
        // A bounce cut short must not leave the camera's zoom switched off.
        MapCameraMgr::SetBounceRange(0);
        MapCameraMgr::EnableCameraZoom(true);
    }
    SetEnabled(false);
    mInertiaElapsedTime = 0;
    SetFinished(true);
    mInertiaVelocity = Vector3::Zero;
    mDragDir = Vector3::Zero;
    mDragMoveOffset = Vector3::Zero;
    mCameraState = CameraState::Invalid;
}

// ---- Turn with one finger

CameraDragRotate::CameraDragRotate(CameraActionType type, float maxAngle) : CameraAction(type), mMaxAngle(maxAngle)
{
    SetMoveAxis(CameraMoveAxis::Horizontal);
    SetOwnAxis(CameraMoveAxis::Horizontal);
}

void CameraDragRotate::SetOn(bool on)
{
    mOn = on;
    if (!on) {
        SetFinished(true);
    }
}

void CameraDragRotate::UpdateImpl(Vector3 currentCameraPos)
{
    mTargetPosition = currentCameraPos;
    mDragMoveOffset = Vector3::Zero;
    const int count = MapTouchManager::touchCount();
    if (count == 1 && mOn) {
        const Ptr<IMapTouch> touch = MapTouchManager::GetTouch(0);
        if (!touch) {
            return;
        }
        mLastTouchWorldPosition = GroundPoint(touch->lastPosition());
        mTouchWorldPosition = GroundPoint(touch->position());
        mDragDir = touch->lastPosition().x - touch->position().x >= 0 ? 1.0f : -1.0f;
        mDragMoveOffset = mTouchWorldPosition - mLastTouchWorldPosition;
        switch (touch->state()) {
        case MapTouchState::Touch:
            mDragging = true;
            mCanDrag = !touch->blockUIDrag();
            break;
        case MapTouchState::Touching:
            mDragging = true;
            if (mCanDrag) {
                SetEnabled(true);
            } else {
                SetFinished(true);
            }
            break;
        case MapTouchState::Release:
            SetFinished(true);
            break;
        }
    } else if (count == 2) {
        SetFinished(true);
    }
}

Vector3 CameraDragRotate::GetTargetPosition()
{
    Vector3 position = mTargetPosition;
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const Ptr<Map> map = Map::currentMap();
    if (!mOn || !mDragging || !setting || !map || position.y <= setting->minHorizontalRotationHeight() ||
        position.y >= setting->maxHorizontalRotationHeight()) {
        return position;
    }
    const Vector3 c = map->viewCenter();
    const Ref<Node>& root = MapCameraMgr::MapCameraRoot();
    const float a = root ? std::fmod(root->EulerAngles().x + 360.0f, 360.0f) : setting->rotationXAngle();
    const float y = MapCameraMgr::updatedCameraYRotation();
    const float limit = mMaxAngle != 0 ? mMaxAngle : setting->horizontalRotationRange();
    const Vector3 r = position - c;
    const float d = r.Magnitude();
    const float denominator = d * std::cos(a * kDegToRad);
    const float angle = denominator == 0 ? 0 : mDragMoveOffset.Magnitude() / denominator * kRadToDeg * mDragDir;
    const float n = y - angle;
    float m = std::abs(angle);
    if (n < -limit) {
        m -= std::abs(n + limit);
    } else if (n > limit) {
        m -= std::abs(n - limit);
    }
    const float step = angle <= 0 ? m : -m;
    const Vector3 unit = d <= 1e-5f ? Vector3::Zero : r / d;
    MapCameraMgr::SetUpdatedCameraYRotation(y + step);
    return c + Quaternion::Euler(0, step, 0) * unit * d;
}

void CameraDragRotate::OnFinishImpl()
{
    SetFinished(true);
    mDragging = false;
    mDragMoveOffset = Vector3::Zero;
}

} // namespace QEL::Map
