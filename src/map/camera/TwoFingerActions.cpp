/*
 * Turns two-finger touches into camera zoom, pan and rotation, in two separate actions. In both,
 * UpdateImpl starts from the present position, compares how the fingers moved since their last
 * positions, and leaves the result in `mTargetPosition` for GetTargetPosition.
 * CameraZoomAndPanAndRotate decides afresh each frame from the angle between the two movements.
 * CameraZoomAndRotate1 has no pan and hands the touches to a state object, with CheckTransition
 * switching between idle, zoom and rotate. Both turn the camera through OnRotate, and both report
 * the end of a turn when they leave their rotating state.
 */
#include "map/camera/TwoFingerActions.h"

#include "base/math/Quaternion.h"
#include "base/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/touch/MapTouchManager.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

// Tested against squared lengths of vectors that are either unit length or zero, so it tells 1
// from 0.
constexpr float kZeroSquared = 9.9999994e-11f;

Vector2 Movement(const IMapTouch& touch)
{
    return touch.position() - touch.lastPosition();
}

// Gives a unit vector, or zero for a finger that has not moved, so callers can test for movement
// and compare directions with the same value.
Vector2 NormalisedMovement(const IMapTouch& touch)
{
    const Vector2 m = Movement(touch);
    const float length = m.Magnitude();
    return length > 1e-5f ? m / length : Vector2::Zero;
}

Vector2 Normalised(Vector2 v)
{
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : Vector2::Zero;
}

float Distance(const IMapTouch& a, const IMapTouch& b)
{
    return Vector2::Distance(a.position(), b.position());
}

// Null when there are no map cameras.
Ref<Camera> FirstCamera()
{
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    return cameras ? cameras->firstCamera() : nullptr;
}

// Projects a screen position into the world through the first camera, so finger movement can be
// measured in map units.
Vector3 GroundPoint(Vector2 screen)
{
    return ZoomActionBase::FromScreenToWorldPosition(screen, FirstCamera());
}

/// The larger of the two fingers' movements on the ground.
float GroundMovement(const IMapTouch& a, const IMapTouch& b)
{
    const float ma = Vector3::Distance(GroundPoint(a.lastPosition()), GroundPoint(a.position()));
    const float mb = Vector3::Distance(GroundPoint(b.lastPosition()), GroundPoint(b.position()));
    return std::max(ma, mb);
}

// Both height limits are exclusive, and rotation is off when there are no settings or the range is
// zero.
bool RotationAllowed(float height, bool canRotate)
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    return setting && setting->horizontalRotationRange() > 0 && canRotate &&
           height > setting->minHorizontalRotationHeight() && height < setting->maxHorizontalRotationHeight();
}

Vector2 MidPoint(const IMapTouch& a, const IMapTouch& b)
{
    return (a.position() + b.position()) / 2;
}

} // namespace

// Swings the camera around the vertical axis through the view centre. `p` is the camera position,
// `dir` the sign of the turn and `o` the distance the fingers covered on the ground. It also
// stores the new yaw and sends the begin or continue notification, so call it once per frame of a
// turn.
Vector3 OnRotate(Vector3 p, float dir, float o, bool& firstRotate)
{
    const Ptr<Map> map = Map::currentMap();
    const Vector3 v = map ? map->viewCenter() : Vector3::Zero;
    const float r = Vector3::Distance(p, v);
    const Ref<Node>& root = MapCameraMgr::MapCameraRoot();
    float pitch = root ? root->EulerAngles().x : MapCameraMgr::updatedCameraXRotation();
    // Brings a slightly negative pitch into 0..360: -10 becomes 350.
    pitch = std::fmod(pitch + 360.0f, 360.0f);
    const float yaw = MapCameraMgr::updatedCameraYRotation();
    // r * cos(pitch) is the horizontal distance to the view centre, and distance / radius is an
    // angle in radians, tripled here. With r = 20, pitch 60 and o = 0.5 the radius is 10, so the
    // turn is 0.15 radians, about 8.6 degrees. A zero radius gives no turn.
    const float denominator = r * std::cos(pitch * kDegToRad);
    float delta = denominator == 0 ? 0 : 3 * o / denominator * kRadToDeg * dir;
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    // Without free rotation the turn is shortened by the part that would pass the limit: range 30,
    // yaw 25 and delta 10 would reach 35, so 5 is taken off and the yaw ends at 30. The size is
    // handled without its sign, which is put back at the end.
    if (!MapCameraMgr::freeRotation() && setting) {
        const float range = setting->horizontalRotationRange();
        const float next = yaw + delta;
        float size = std::abs(delta);
        if (next < -range) {
            size -= std::abs(next + range);
        } else if (next > range) {
            size -= std::abs(next - range);
        }
        delta = delta < 0 ? -size : size;
    }
    const Vector3 offset = p - v;
    // Turning the offset keeps the distance and the height. A camera that practically sits on the
    // view centre has no direction to turn, and the test also avoids dividing by zero.
    const Vector3 position = r <= 1e-5f ? v : v + Quaternion::Euler(0, delta, 0) * (offset / r) * r;
    // Stored before the notifications below, so listeners that read the yaw get the new one.
    MapCameraMgr::SetUpdatedCameraYRotation(yaw + delta);
    // No notification without finger movement. The flag belongs to the caller, which sets it again
    // when its turn ends, so the next turn reports a new beginning.
    if (o != 0) {
        if (firstRotate) {
            MapCameraMgr::OnCameraRotateBegin(position);
            firstRotate = false;
        } else {
            MapCameraMgr::OnCameraRotate(position);
        }
    }
    return position;
}

// ---- Zoom, pan and rotate

CameraZoomAndPanAndRotate::CameraZoomAndPanAndRotate() : ZoomActionBase(CameraActionType::ZoomAndPanAndRotate) {}

void CameraZoomAndPanAndRotate::SetOn(bool on)
{
    mOn = on;
    if (!on) {
        SetFinished(true);
    }
}

Vector3 CameraZoomAndPanAndRotate::GetTargetPosition()
{
    // The target height for automatic height changes follows the gesture only above the current
    // minimum height.
    if (mTargetPosition.y > MapCameraMgr::currentMinimumHeight()) {
        MapCameraMgr::SetCameraHeightChangeTargetHeight(mTargetPosition.y);
    }
    return mTargetPosition;
}

// Leaving Rotating sends the end notification and arms `mFirstRotate` for the next turn. Assigning
// `mState` directly would skip both.
void CameraZoomAndPanAndRotate::SetState(State state)
{
    if (mState == State::Rotating && state != State::Rotating) {
        mFirstRotate = true;
        MapCameraMgr::OnCameraRotateEnd(MapCameraMgr::updatedCameraPosition());
    }
    mState = state;
}

// First and last distance start out equal, so the first zoom step has a rate of 1 and the view
// does not jump. Going to Idle also ends a running turn.
void CameraZoomAndPanAndRotate::InitZooming(float distance)
{
    mIsTwoTouchZooming = true;
    mFirstTwoTouchDist = mLastTwoTouchDist = distance;
    mLastScrollRate = 1;
    mDragDir = 0;
    SetState(State::Idle);
    Reset();
}

// Clears the zoom flag so that a later pinch starts from the finger distance of that moment, not
// from the one before the pan.
void CameraZoomAndPanAndRotate::Pan(const IMapTouch& touch0, const IMapTouch& touch1)
{
    SetEnabled(true);
    mTargetPosition = OnMove(touch0, touch1);
    mIsTwoTouchZooming = false;
    mDragDir = 0;
    SetState(State::Moving);
}

void CameraZoomAndPanAndRotate::UpdateImpl(Vector3 p)
{
    // The default result is the present position, so the early returns below leave the camera
    // where it is.
    mTargetPosition = p;
    // The gesture is over when there are no longer exactly two touches or the action is switched
    // off. Bouncing is turned on again only after a zoom. After a turn, SetState sends the end
    // notification.
    if (MapTouchManager::touchCount() != 2 || !mOn) {
        if (mIsTwoTouchZooming) {
            mIsTwoTouchZooming = false;
            SetFinished(true);
            MapCameraMgr::SetEnableBouncing(true);
        } else {
            SetState(State::Idle);
            // A pan or a turn ends with the gesture too, so that it holds no later action back.
            if (enabled()) {
                SetFinished(true);
            }
        }
        return;
    }
    const Ptr<IMapTouch> touch0 = MapTouchManager::GetTouch(0);
    const Ptr<IMapTouch> touch1 = MapTouchManager::GetTouch(1);
    if (!touch0 || !touch1) {
        return;
    }
    // `mPassHeight` is used up here: the zoom restarts from the present finger distance, and the
    // zoom method is chosen again by comparing the height with the switch height.
    if (mScrollRateModifyCallback && mPassHeight) {
        mPassHeight = false;
        InitZooming(Distance(*touch0, *touch1));
        SetEnabled(true);
        mUseOldZoomMethod = p.y <= mZoomAlgorithmSwitchHeight;
    }
    const Vector2 m0 = NormalisedMovement(*touch0);
    const Vector2 m1 = NormalisedMovement(*touch1);
    const float angle = GeometricAlgorithm::GetAngleBetween(m0, m1);
    // A finger in the Touch state that has not moved yet gives no direction, so the frame is
    // skipped instead of being read as a gesture.
    if (m0.SqrMagnitude() < kZeroSquared && touch0->state() == MapTouchState::Touch) {
        return;
    }
    if (m1.SqrMagnitude() < kZeroSquared && touch1->state() == MapTouchState::Touch) {
        return;
    }
    const bool moved0 = m0.SqrMagnitude() >= kZeroSquared;
    const bool moved1 = m1.SqrMagnitude() >= kZeroSquared;
    // The two fingers agree here: both moved or neither did. Movements at most 45 degrees apart
    // are a pan; wider ones are a turn if they match the pattern below, otherwise a zoom.
    if (moved0 == moved1) {
        if (angle <= 45) {
            Pan(*touch0, *touch1);
            return;
        }
        bool rotate = false;
        if (RotationAllowed(p.y, mCanRotate)) {
            // The fingers are sorted by screen position, because the touch order says nothing
            // about which one is on the right.
            const bool zeroIsRight = touch0->position().x >= touch1->position().x;
            const Vector2 right = Movement(zeroIsRight ? *touch0 : *touch1);
            const Vector2 left = Movement(zeroIsRight ? *touch1 : *touch0);
            const Vector2 up(0, 1);
            const Vector2 down(0, -1);
            // Right finger up and left finger down turns one way, the reverse the other way. Each
            // has to stay within 30 degrees of vertical: a movement of (1, 5) is about 11 degrees
            // off and counts, (4, 5) is about 39 degrees off and does not.
            if (right.y > 0 && left.y < 0 && GeometricAlgorithm::GetAngleBetween(left, down) <= 30 &&
                GeometricAlgorithm::GetAngleBetween(right, up) <= 30) {
                mDragDir = 1;
                rotate = true;
            } else if (right.y < 0 && left.y > 0 && GeometricAlgorithm::GetAngleBetween(left, up) <= 30 &&
                       GeometricAlgorithm::GetAngleBetween(right, down) <= 30) {
                mDragDir = -1;
                // A turn in progress goes on with its last direction when a frame does not match
                // the pattern, so small wobbles do not change it into a zoom.
                rotate = true;
            } else if (mState == State::Rotating) {
                rotate = true;
            }
        }
        if (rotate) {
            SetState(State::Rotating);
            mIsTwoTouchZooming = false;
            SetEnabled(true);
            mTargetPosition = OnRotate(p, mDragDir, GroundMovement(*touch0, *touch1), mFirstRotate);
            return;
        }
    } else {
        // With one finger moving, a turn waits and a pan goes on. From Idle the movement counts as
        // a zoom.
        if (mState == State::Rotating) {
            return;
        }
        if (mState == State::Moving) {
            Pan(*touch0, *touch1);
            return;
        }
    }
    if (!mIsTwoTouchZooming) {
        InitZooming(Distance(*touch0, *touch1));
    }
    OnZoom(*touch0, *touch1);
}

void CameraZoomAndPanAndRotate::OnZoom(const IMapTouch& touch0, const IMapTouch& touch1)
{
    const float d = Distance(touch0, touch1);
    const float l = mLastTwoTouchDist;
    const bool touching = touch0.state() == MapTouchState::Touching || touch1.state() == MapTouchState::Touching;
    // Ignores changes of 1 or less as jitter. The last distance is stored only when a step is
    // accepted, so slow pinches add up: two frames of 0.6 each pass the test on the second.
    if (!(std::abs(l - d) > 1) || !touching || l <= 0 || mFirstTwoTouchDist <= 0) {
        return;
    }
    SetEnabled(true);
    const Vector2 c = MidPoint(touch0, touch1);
    // The old method passes a rate relative to the start of the pinch: first distance 100 and last
    // 125 give 0.8. The other passes the change since the last step, scaled by a factor for the
    // present height: from 100 to 110 it is -10 times k, so spreading the fingers is negative.
    if (mUseOldZoomMethod) {
        const float rate = mFirstTwoTouchDist / l;
        mLastScrollRate = rate;
        TouchZoomed(static_cast<int>(c.x), static_cast<int>(c.y), rate);
    } else {
        const float k = mScrollRateModifyCallback ? mScrollRateModifyCallback(mTargetPosition.y) : 1;
        TouchZoomedAccumulate(static_cast<int>(c.x), static_cast<int>(c.y), (l - d) * k);
    }
    MapCameraMgr::ResetAutoUpdateTargetHeight();
    mLastTwoTouchDist = d;
    // The zoom leaves its result in `mCameraPos`. It has to be copied, because GetTargetPosition
    // returns `mTargetPosition`.
    mTargetPosition = mCameraPos;
    SetState(State::Idle);
}

// Moves the camera against the drag, so the ground seems to stay under the fingers: if the
// midpoint goes from x = 2 to x = 5 on the ground, the camera moves by -3. It starts from the
// camera node's own position if there is one. While the camera's x angle may change, there is no
// pan.
Vector3 CameraZoomAndPanAndRotate::OnMove(const IMapTouch& touch0, const IMapTouch& touch1)
{
    const Ref<Camera> camera = FirstCamera();
    const Vector3 cameraPos = camera && camera->GetNode() ? camera->GetNode()->Position() : mTargetPosition;
    if (MapCameraMgr::enableCameraXAngleChange()) {
        return cameraPos;
    }
    const Vector3 last = (GroundPoint(touch0.lastPosition()) + GroundPoint(touch1.lastPosition())) / 2;
    const Vector3 now = (GroundPoint(touch0.position()) + GroundPoint(touch1.position())) / 2;
    MapCameraMgr::UpdateRotateCenter();
    return cameraPos + (last - now);
}

// ---- Zoom and rotate, by states

namespace {

// The line has no direction, so moving either way along it counts: an angle of 170 degrees is
// treated as 10.
bool IsAlmostSameLine(Vector2 direction, Vector2 line, float threshold)
{
    float angle = GeometricAlgorithm::GetAngleBetween(direction, line);
    if (angle >= 90) {
        angle = 180 - angle;
    }
    return angle <= threshold;
}

} // namespace

// Moves nothing itself. It waits until the fingers' movement shows whether this is a zoom or a
// turn, measured against the line that joins them now.
class IdleState final : public CameraZoomAndRotate1::StateBase
{
public:
    using StateBase::StateBase;
    void Update(const IMapTouch& touch0, const IMapTouch& touch1, Vector3&) override
    {
        mOwner.CheckTransition(touch0, touch1, Normalised(touch0.position() - touch1.position()));
    }
};

// Zooms by the finger distance relative to the start of the pinch. Init has to follow each entry
// into this state, because it sets the distances that Update compares.
class ZoomState final : public CameraZoomAndRotate1::StateBase
{
public:
    using StateBase::StateBase;

    void Init(float d)
    {
        mOwner.mIsTwoTouchZooming = true;
        mFirstTwoTouchDist = mLastTwoTouchDist = d;
        mLastScrollRate = 1;
        mInitialTouchVector = Vector2::Zero;
        mOwner.Reset();
    }

    void OnExit() override { mInitialTouchVector = Vector2::Zero; }

    void Update(const IMapTouch& touch0, const IMapTouch& touch1, Vector3& newPosition) override
    {
        const float d = Distance(touch0, touch1);
        const bool touching = touch0.state() == MapTouchState::Touching || touch1.state() == MapTouchState::Touching;
        // The stored distance changes only with an accepted step, so small changes add up until
        // they exceed 1.
        if (std::abs(mLastTwoTouchDist - d) > 1 && touching && mLastTwoTouchDist > 0 && mFirstTwoTouchDist > 0) {
            mOwner.SetEnabled(true);
            const float rate = mFirstTwoTouchDist / mLastTwoTouchDist;
            mLastScrollRate = rate;
            const Vector2 c = MidPoint(touch0, touch1);
            mOwner.TouchZoomed(static_cast<int>(c.x), static_cast<int>(c.y), rate);
            MapCameraMgr::ResetAutoUpdateTargetHeight();
            mLastTwoTouchDist = d;
            newPosition = mOwner.GetCameraPos();
        }
        // The line between the fingers is taken once and kept until the state is left. The pinch
        // is therefore judged against its starting line, even if the fingers slowly turn around
        // each other.
        if (mInitialTouchVector.SqrMagnitude() < kZeroSquared) {
            mInitialTouchVector = Normalised(touch0.position() - touch1.position());
        }
        mOwner.CheckTransition(touch0, touch1, mInitialTouchVector);
    }

private:
    float mFirstTwoTouchDist = 0;
    float mLastTwoTouchDist = 0;
    float mLastScrollRate = 1;
    Vector2 mInitialTouchVector;
};

// Turns the camera while the fingers circle each other. Leaving the state sends the end
// notification and resets the flag, so the next turn begins with a begin notification.
class RotateState final : public CameraZoomAndRotate1::StateBase
{
public:
    using StateBase::StateBase;

    void OnExit() override
    {
        mDragDir = 0;
        mFirstRotate = true;
        MapCameraMgr::OnCameraRotateEnd(MapCameraMgr::updatedCameraPosition());
    }

    void Update(const IMapTouch& touch0, const IMapTouch& touch1, Vector3& newPosition) override
    {
        if (RotationAllowed(newPosition.y, mOwner.mCanRotate)) {
            const Vector2 d0 = Movement(touch0);
            const Vector2 d1 = Movement(touch1);
            float direction = 0;
            // The stronger axis decides which fingers to compare: left with right for vertical
            // movement, upper with lower for horizontal. With left (0, -3) and right (1, 4) the
            // vertical sum 7 beats 1, and the result is 1. Zero fits either sign, so one finger
            // can turn the view while the other rests.
            if (std::abs(d0.y) + std::abs(d1.y) > std::abs(d0.x) + std::abs(d1.x)) {
                const bool oneIsLeft = touch1.position().x <= touch0.position().x;
                const Vector2 left = oneIsLeft ? d1 : d0;
                const Vector2 right = oneIsLeft ? d0 : d1;
                if (left.y <= 0 && right.y >= 0) {
                    direction = 1;
                } else if (left.y >= 0 && right.y <= 0) {
                    direction = -1;
                }
            } else {
                const bool oneIsLower = touch1.position().y <= touch0.position().y;
                const Vector2 lower = oneIsLower ? d1 : d0;
                const Vector2 upper = oneIsLower ? d0 : d1;
                if (upper.x <= 0 && lower.x >= 0) {
                    direction = 1;
                } else if (upper.x >= 0 && lower.x <= 0) {
                    direction = -1;
                }
            }
            // Fingers that move the same way give no direction, and the camera stays where it is
            // for this frame.
            if (direction != 0) {
                mDragDir = direction;
                mOwner.mIsTwoTouchZooming = false;
                mOwner.SetEnabled(true);
                newPosition = OnRotate(newPosition, mDragDir, GroundMovement(touch0, touch1), mFirstRotate);
            }
        }
        // Checked after the turn has been applied, so the frame that switches to zoom still counts
        // for the rotation.
        mOwner.CheckTransition(touch0, touch1, Normalised(touch0.position() - touch1.position()));
    }

private:
    bool mFirstRotate = true;
    float mDragDir = 1;
};

// `mCurrentState` is taken from `mIdleState`, so the class has to declare `mIdleState` first:
// members are initialised in declaration order. The pointer does not own its state.
CameraZoomAndRotate1::CameraZoomAndRotate1()
    : ZoomActionBase(CameraActionType::ZoomAndRotate),
      mIdleState(std::make_unique<IdleState>(*this)),
      mStateZoom(std::make_unique<ZoomState>(*this)),
      mStateRotate(std::make_unique<RotateState>(*this)),
      mCurrentState(mIdleState.get())
{}

CameraZoomAndRotate1::~CameraZoomAndRotate1() = default;

void CameraZoomAndRotate1::SetOn(bool on)
{
    mOn = on;
    if (!on) {
        SetFinished(true);
    }
}

Vector3 CameraZoomAndRotate1::GetTargetPosition()
{
    if (mTargetPosition.y > MapCameraMgr::currentMinimumHeight()) {
        MapCameraMgr::SetCameraHeightChangeTargetHeight(mTargetPosition.y);
    }
    return mTargetPosition;
}

// Going back to the idle state runs the old state's OnExit, so a turn cut short by lifting a
// finger still sends its end notification.
void CameraZoomAndRotate1::OnFinishImpl()
{
    SetState(mIdleState.get());
    mIsTwoTouchZooming = false;
    SetFinished(true);
}

// Asking for the current state does nothing. CheckTransition asks for the rotate state on each
// frame of a turn, and without this test each of them would end the turn and begin a new one.
void CameraZoomAndRotate1::SetState(StateBase* state)
{
    if (state == mCurrentState) {
        return;
    }
    mCurrentState->OnExit();
    mCurrentState = state;
    state->OnEnter();
}

void CameraZoomAndRotate1::UpdateImpl(Vector3 p)
{
    mTargetPosition = p;
    if (MapTouchManager::touchCount() != 2 || !mOn) {
        OnFinish();
        return;
    }
    const Ptr<IMapTouch> touch0 = MapTouchManager::GetTouch(0);
    const Ptr<IMapTouch> touch1 = MapTouchManager::GetTouch(1);
    if (touch0 && touch1) {
        // The state may replace `mCurrentState` during this call through CheckTransition. That
        // works because the state objects stay alive as members and are not created anew on a
        // switch.
        mCurrentState->Update(*touch0, *touch1, mTargetPosition);
    }
}

// `v` is the line that joins the fingers. Movement along it is a pinch, movement across it a turn.
// Fingers that moved less than `mCheckRange` have no say; if that holds for both, the state stays,
// and if one moved enough it decides alone.
void CameraZoomAndRotate1::CheckTransition(const IMapTouch& touch0, const IMapTouch& touch1, Vector2 v)
{
    const Vector2 m0 = Movement(touch0);
    const Vector2 m1 = Movement(touch1);
    const bool valid0 = m0.Magnitude() >= mCheckRange;
    const bool valid1 = m1.Magnitude() >= mCheckRange;
    if (!valid0 && !valid1) {
        return;
    }
    bool along = true;
    if (valid0) {
        along = along && IsAlmostSameLine(Normalised(m0), v, mZoomingAngleThreshold);
    }
    if (valid1) {
        along = along && IsAlmostSameLine(Normalised(m1), v, mZoomingAngleThreshold);
    }
    if (along) {
        // Init runs only on entry, since repeating it on each frame would reset the starting
        // distance and the pinch would have no effect. It comes after SetState, so the old state
        // has already been left.
        if (mCurrentState != mStateZoom.get()) {
            SetState(mStateZoom.get());
            static_cast<ZoomState*>(mStateZoom.get())->Init(Distance(touch0, touch1));
        }
    } else {
        SetState(mStateRotate.get());
    }
}

} // namespace QEL::Map
