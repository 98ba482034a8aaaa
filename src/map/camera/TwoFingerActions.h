#pragma once

#include "map/camera/ZoomActions.h"

#include <functional>
#include <memory>

namespace QEL::Map {

class IMapTouch;

/// Two fingers on the map: a pinch zooms, both moving the same way pan, and moving in opposite directions across
/// each other turn the camera about the view centre. Ends when the fingers lift.
class CameraZoomAndPanAndRotate final : public ZoomActionBase
{
public:
    enum class State
    {
        Idle = 0,
        Moving = 1,
        Rotating = 2,
    };

    CameraZoomAndPanAndRotate();

    bool on() const { return mOn; }
    void SetOn(bool on);
    void SetHasHeightLimit(bool limit) { mHasHeightLimit = limit; }
    void SetEnableRotate(bool enable) { mCanRotate = enable; }
    void SetZoomAlgorithmSwitchHeight(float height) { mZoomAlgorithmSwitchHeight = height; }
    void SetScrollRateModifyCallback(std::function<float(float)> callback)
    {
        mScrollRateModifyCallback = std::move(callback);
    }
    void OnCameraHeightPassZoomAlgorithmChangeHeight() { mPassHeight = true; }
    bool canBounce() const override { return true; }
    void OnCameraSettingChange(const std::shared_ptr<MapCameraSetting>&) override { Reset(); }
    Vector3 GetTargetPosition() override;
    State state() const { return mState; }
    bool isTwoTouchZooming() const { return mIsTwoTouchZooming; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    void InitZooming(float distance);
    void OnZoom(const IMapTouch& touch0, const IMapTouch& touch1);
    Vector3 OnMove(const IMapTouch& touch0, const IMapTouch& touch1);
    void SetState(State state);
    void Pan(const IMapTouch& touch0, const IMapTouch& touch1);

    Vector3 mTargetPosition;
    float mFirstTwoTouchDist = 0;
    float mLastTwoTouchDist = 0;
    bool mIsTwoTouchZooming = false;
    float mLastScrollRate = 1;
    State mState = State::Idle;
    float mDragDir = 1;
    bool mHasHeightLimit = false;
    bool mOn = true;
    float mZoomAlgorithmSwitchHeight = 500;
    bool mUseOldZoomMethod = true;
    bool mPassHeight = false;
    std::function<float(float)> mScrollRateModifyCallback;
    bool mCanRotate = false;
    bool mFirstRotate = true;
};

/// Two fingers that only zoom or turn, chosen by a small state machine from how the fingers move against the line
/// between them.
class CameraZoomAndRotate1 final : public ZoomActionBase
{
public:
    class StateBase
    {
    public:
        explicit StateBase(CameraZoomAndRotate1& owner) : mOwner(owner) {}
        virtual ~StateBase() = default;
        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void Update(const IMapTouch& touch0, const IMapTouch& touch1, Vector3& newPosition) = 0;

    protected:
        CameraZoomAndRotate1& mOwner;
    };

    CameraZoomAndRotate1();
    ~CameraZoomAndRotate1() override;

    void SetOn(bool on);
    void SetHasHeightLimit(bool limit) { mHasHeightLimit = limit; }
    bool enableRotate() const { return mCanRotate; }
    void SetEnableRotate(bool enable) { mCanRotate = enable; }
    bool canBounce() const override { return true; }
    void OnCameraSettingChange(const std::shared_ptr<MapCameraSetting>&) override { Reset(); }
    Vector3 GetTargetPosition() override;
    bool isTwoTouchZooming() const { return mIsTwoTouchZooming; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override;

private:
    friend class IdleState;
    friend class ZoomState;
    friend class RotateState;

    void SetState(StateBase* state);
    void CheckTransition(const IMapTouch& touch0, const IMapTouch& touch1, Vector2 v);

    Vector3 mTargetPosition;
    bool mIsTwoTouchZooming = false;
    bool mHasHeightLimit = false;
    bool mOn = true;
    bool mCanRotate = false;
    float mZoomingAngleThreshold = 50;
    float mCheckRange = 3;
    std::unique_ptr<StateBase> mIdleState;
    std::unique_ptr<StateBase> mStateZoom;
    std::unique_ptr<StateBase> mStateRotate;
    StateBase* mCurrentState = nullptr;
};

/// Turns the camera about the view centre by the fingers' ground movement `o`, within the setting's yaw range.
Vector3 OnRotate(Vector3 p, float dir, float o, bool& firstRotate);

} // namespace QEL::Map
