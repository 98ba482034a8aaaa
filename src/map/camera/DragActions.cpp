/*
 * Turns the touches of one finger into camera positions, in one action that pans, glides and
 * springs back, and in another that turns the camera about the view centre. In both, UpdateImpl
 * reads the touch and stores an offset and a state, and GetTargetPosition makes a position out of
 * them, so the update has to come first. The pan's states lead from dragging through a fast and a
 * slow glide to rest, with a bounce taking over where the view lies beyond the border. The bounce
 * range, the zoom switch and the updated position live in MapCameraMgr, and finishing the pan has
 * to restore the first two.
 */
#include "map/camera/DragActions.h"

#include "base/math/Quaternion.h"
#include "base/math/Scalar.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/camera/ZoomActions.h"
#include "map/core/Map.h"
#include "map/data/MapData.h"
#include "map/touch/MapTouchManager.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace QEL::Map {
namespace {

// Compared with squared lengths, so it stands for a distance of about 1e-5.
constexpr float kZeroSquared = 9.9999994e-11f;

Vector3 GroundPoint(Vector2 screen)
{
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    return ZoomActionBase::FromScreenToWorldPosition(screen, cameras ? cameras->firstCamera() : nullptr);
}

// A vector shorter than 1e-5 gives zero instead of a division by almost nothing, so a drag without
// a clear direction yields no glide velocity.
Vector3 Normalised(Vector3 v)
{
    const float length = v.Magnitude();
    return length <= 1e-5f ? Vector3::Zero : v / length;
}

float GameTime()
{
    return static_cast<float>(Time::ScaledTime());
}

/// The ground point the camera at that position looks at; none without cameras.
std::optional<Vector3> LookAtOf(Vector3 cameraPos)
{
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    if (!cameras || !cameras->transform()) {
        return std::nullopt;
    }
    return Map::GetViewCenterFromCamera(cameras->transform()->Forward(), cameraPos);
}

/// The map's rectangle, and within it the look-at area when the map has one: where the view may rest.
bool InsideBorder(const Map& map, Vector3 v)
{
    const Vector3 origin = map.origin();
    if (v.x < origin.x || v.x > origin.x + map.mapWidth() || v.z < origin.z || v.z > origin.z + map.mapHeight()) {
        return false;
    }
    const std::shared_ptr<CameraClampInRegion> area = map.data() ? map.data()->lookAtAreaClamp() : nullptr;
    // An area with fewer than three vertices encloses nothing and is ignored; the rectangle alone
    // then decides. Points exactly on the rectangle's edge count as inside.
    return !area || area->vertices().size() < 3 || area->Contains(v);
}

/// The nearest point of the border's inside.
Vector3 BackInsideBorder(const Map& map, Vector3 v)
{
    const Vector3 origin = map.origin();
    // The rectangle comes first, and the area gets the point already clamped to it. With an origin
    // x of 0 and a width of 100, an x of 120 becomes 100.
    v.x = std::clamp(v.x, origin.x, origin.x + map.mapWidth());
    v.z = std::clamp(v.z, origin.z, origin.z + map.mapHeight());
    const std::shared_ptr<CameraClampInRegion> area = map.data() ? map.data()->lookAtAreaClamp() : nullptr;
    return area && area->vertices().size() >= 3 ? area->ClosestInside(v) : v;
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

// Only the flags change here: the camera state and the bounce range stay until OnFinishImpl resets
// them. While off, GetTargetPosition hands back the position of the last update.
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
    // Read before the finished flag is set, because the choice below depends on whether the action
    // was running before this call.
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
        // A finger put down during a bounce does not catch the camera; the spring runs on, with
        // the offset already zeroed above.
        if (mCameraState == CameraState::BouncingBack) {
            return;
        }
        const Ptr<IMapTouch> touch = MapTouchManager::GetTouch(0);
        if (!touch) {
            return;
        }
        const Vector3 prev = GroundPoint(touch->lastPosition());
        const Vector3 cur = GroundPoint(touch->position());
        // Previous minus current, so the camera moves against the finger and the ground seems to
        // stick to it. From x 10 to x 12 the offset is -2. The zero y keeps the height.
        mDragMoveOffset = {prev.x - cur.x, 0, prev.z - cur.z};
        switch (touch->state()) {
        case MapTouchState::Touch:
            GiveBounceRange();
            mTouchStartWorldPos = cur;
            mCameraState = CameraState::Dragging;
            mInertiaVelocity = Vector3::Zero;
            // Decided once, when the finger comes down, and kept for the whole drag: a touch that
            // began on blocking UI never starts to pan later.
            mCanDrag = !touch->blockUIDrag();
            mTouchies.clear();
            MapCameraMgr::OnStartDraggingCamera(currentCameraPos);
            break;
        case MapTouchState::Touching: {
            mCameraState = CameraState::Dragging;
            const Vector2 moved = touch->position() - touch->lastPosition();
            // Smaller movements still pan through the offset above, but they are no samples for
            // the glide and do not change its direction.
            if (std::abs(moved.x) > 5 || std::abs(moved.y) > 5) {
                // Points from the finger's ground point back to the touched one, which is the way
                // the camera moves, so the glide can use it without a change of sign.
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
            // A bounce has precedence over a glide. The call also sets the bounce range to 0 when
            // the view is inside the border, after storing it in mGlideBounceRange, which is why
            // the glide below has to put it back.
            if (CheckBouncing(currentCameraPos)) {
                return;
            }
            const float now = GameTime();
            // Samples are in time order, so everything before the first one of the last 0.1
            // seconds can go. A finger that rested longer than that before lifting leaves no
            // samples, and the drag ends without a glide.
            const auto old = std::find_if(mTouchies.begin(), mTouchies.end(),
                                          [&](const TouchItem& item) { return item.timeStamp >= now - 0.1f; });
            mTouchies.erase(mTouchies.begin(), old);
            if (!mTouchies.empty()) {
                float sum = 0;
                for (const TouchItem& item : mTouchies) {
                    sum += item.movedDistance;
                }
                const float span = now - mTouchies.front().timeStamp;
                // The speed is the distance summed over the time since the oldest sample kept.
                // With now at 10, samples of 3 at 9.92 and 4 at 9.97 give 7 / 0.08 = 87.5. One
                // sample is not enough, and a span of 0 would divide by zero.
                if (span > 0 && mTouchies.size() >= 2) {
                    mInertiaSpeed = mDragDir.Magnitude() * (sum / span);
                    mInertiaVelocity = Normalised(mDragDir);
                    mInertiaElapsedTime = 0;
                    mCameraState = CameraState::MovingByInertia;
                    // The speed at which Glide ends and Slow begins, so that there is no jump
                    // between the two: 87.5 leads to 0.875.
                    mSlowSpeed = mInertiaSpeed * 0.01f;
                    // The glide keeps the drag's bounce range: it may run past the border and spring back.
                    MapCameraMgr::SetBounceRange(mGlideBounceRange);
                    // Without this start value the first glide frame would compare the camera with
                    // the target of an earlier glide and could take it for held at the border.
                    mGlideTarget = currentCameraPos;
                    return;
                }
            }
            Finish();
            break;
        }
        }
    } else if (count == 2) {
        // A second finger ends a drag, a glide or a bounce alike. With no finger down neither
        // branch runs, and a glide or bounce goes on from its stored state.
        Finish();
    }
}

void CameraDrag::GiveBounceRange()
{
    const float share = MapCameraMgr::dragBounceShare();
    const Ptr<Map> map = Map::currentMap();
    if (share > 0 && map) {
        MapCameraMgr::SetBounceRange(share * map->viewport.width);
    }
}

// True means that a bounce has been set up: its start, end and speed are stored and zoom is off
// until Bounce arrives or OnFinishImpl cuts it short. The caller must then leave the action
// unfinished.
bool CameraDrag::CheckBouncing(Vector3 cameraPos)
{
    const Ptr<Map> map = Map::currentMap();
    const std::optional<Vector3> look = LookAtOf(cameraPos);
    if (!map || !look) {
        return false;
    }
    const Vector3 v = *look;
    // The range is kept for a glide that may follow, and used up otherwise.
    mGlideBounceRange = MapCameraMgr::bounceRange();
    if (InsideBorder(*map, v) || MapCameraMgr::bounceRange() == 0) {
        MapCameraMgr::SetBounceRange(0);
        return false;
    }
    const Vector3 end = BackInsideBorder(*map, v);
    mCameraState = CameraState::BouncingBack;
    mBounceStartPos = cameraPos;
    // The border applies to the point looked at, not to the camera, so the clamped point is turned
    // back into a camera position at the same height.
    mBounceEndPos = map->CalculateCameraPositionFromLookAtPosition(end.x, end.z, cameraPos.y, 0);
    // The way back takes mBounceDuration unless that would be slower than the minimum speed. A
    // distance of 30 over 0.3 seconds gives 100; a distance of 6 gives 20, which is raised to 50
    // and takes 0.12 seconds.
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
    case CameraState::SlowMovement:
        // The order of the two checks matters: the first changes nothing, while CheckBouncing
        // would use up the range in a glide still inside the border. When it starts a bounce, the
        // first step is taken in this same call.
        if (GlideHeldBeyondBorder() && CheckBouncing(MapCameraMgr::updatedCameraPosition())) {
            position = Bounce(dt);
        } else {
            position = mCameraState == CameraState::MovingByInertia ? Glide(dt) : Slow(dt);
            // Kept for the next call, where GlideHeldBeyondBorder compares it with the position
            // the camera really reached.
            mGlideTarget = position;
        }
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
    // A duration of 0 counts as completed, which avoids dividing 0 by 0.
    const float t = mInertiaDuration == 0 ? 1 : Clamp01(mInertiaElapsedTime / mInertiaDuration);
    const float speed = Utils::EaseOutExpo(mInertiaSpeed, mSlowSpeed, t);
    if (ended) {
        mCameraState = CameraState::SlowMovement;
        // Slow counts with the same timer and needs it to start from 0.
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
    // A glide that comes to rest beyond the border springs back to it.
    if (ended && !CheckBouncing(position)) {
        // If a bounce has started instead, the action must stay unfinished, as Bounce still has to
        // bring the camera back and ends the action on arrival.
        SetFinished(true);
    }
    return position;
}

bool CameraDrag::GlideHeldBeyondBorder() const
{
    const Ptr<Map> map = Map::currentMap();
    const std::optional<Vector3> reached = LookAtOf(MapCameraMgr::updatedCameraPosition());
    const std::optional<Vector3> proposed = LookAtOf(mGlideTarget);
    if (!map || !reached || !proposed || MapCameraMgr::bounceRange() <= 0) {
        return false;
    }
    // The border clamp stopped the glide short of where it was going.
    const Vector3 shortfall = *proposed - *reached;
    // The threshold is squared too, so a shortfall of up to 0.01 on the ground is put down to
    // rounding. With the border at 100, a proposed x of 105 and a reached x of 103 count as held.
    return shortfall.x * shortfall.x + shortfall.z * shortfall.z > 1e-4f && !InsideBorder(*map, *reached);
}

Vector3 CameraDrag::Bounce(float dt)
{
    // mBounceStartPos is also the current position and advances with each call. MoveTowards stops
    // exactly at the end, so arrival is noticed one call after the last step.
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
    // Has to be tested before the state is reset at the end of this method.
    if (mCameraState == CameraState::BouncingBack) {
        // A bounce cut short must not leave the camera's zoom switched off.
        MapCameraMgr::EnableCameraZoom(true);
    }
    // The range belongs to one drag and its glide; the next touch gets its own.
    MapCameraMgr::SetBounceRange(0);
    mGlideBounceRange = 0;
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
        // Only the sideways direction sets the sign: -1 for a finger moving right, 1 for one
        // moving left or not at all. The size of the turn comes from the length of the ground
        // offset.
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
    // Turning works strictly between the two heights; at either limit or beyond it the position is
    // returned unchanged.
    if (!mOn || !mDragging || !setting || !map || position.y <= setting->minHorizontalRotationHeight() ||
        position.y >= setting->maxHorizontalRotationHeight()) {
        return position;
    }
    const Vector3 c = map->viewCenter();
    const Ref<Node>& root = MapCameraMgr::MapCameraRoot();
    // Brings the tilt into 0 to 360, so -10 becomes 350. fmod keeps the sign of its argument,
    // hence the 360 added first.
    const float a = root ? std::fmod(root->EulerAngles().x + 360.0f, 360.0f) : setting->rotationXAngle();
    const float y = MapCameraMgr::updatedCameraYRotation();
    const float limit = mMaxAngle != 0 ? mMaxAngle : setting->horizontalRotationRange();
    const Vector3 r = position - c;
    const float d = r.Magnitude();
    const float denominator = d * std::cos(a * kDegToRad);
    // The camera's horizontal distance from the centre is d times the cosine of the tilt, and
    // ground offset over that radius is an angle in radians. With d 100, a tilt of 60 degrees and
    // an offset of 5, that is 5 / 50 = 0.1, or about 5.7 degrees.
    const float angle = denominator == 0 ? 0 : mDragMoveOffset.Magnitude() / denominator * kRadToDeg * mDragDir;
    const float n = y - angle;
    float m = std::abs(angle);
    // Cuts off the part that would pass the limit. With y 28, a limit of 30 and an angle of -5, n
    // is 33, so m shrinks from 5 to 2 and the camera stops at 30.
    if (n < -limit) {
        m -= std::abs(n + limit);
    } else if (n > limit) {
        m -= std::abs(n - limit);
    }
    const float step = angle <= 0 ? m : -m;
    const Vector3 unit = d <= 1e-5f ? Vector3::Zero : r / d;
    // Rotation and position have to change by the same step, or the camera would circle the centre
    // without turning along. The vector from the centre is turned about the vertical, so distance
    // and height stay.
    MapCameraMgr::SetUpdatedCameraYRotation(y + step);
    return c + Quaternion::Euler(0, step, 0) * unit * d;
}

void CameraDragRotate::OnFinishImpl()
{
    SetFinished(true);
    // Makes GetTargetPosition leave the position alone until the next touch.
    mDragging = false;
    mDragMoveOffset = Vector3::Zero;
}

} // namespace QEL::Map
