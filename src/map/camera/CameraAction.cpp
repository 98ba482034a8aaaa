/*
 * Runs the shared steps around a derived camera action: a callback comes first and the derived
 * step after it, so the step sees whatever the callback changed on the action.
 */
#include "map/camera/CameraAction.h"

#include "map/camera/MapCameraMgr.h"
#include "map/touch/MapTouchManager.h"

namespace QEL::Map {

CameraAction::CameraAction(CameraActionType type)
    : mActionType(type), mUpdateOrder(MapCameraMgr::GetActionUpdateOrder(type))
{}

void CameraAction::Update(Vector3 currentCameraPos, const Action<CameraAction&, int>& updateCallback)
{
    if (updateCallback) {
        updateCallback(*this, MapTouchManager::touchCount());
    }
    UpdateImpl(currentCameraPos);
}

void CameraAction::OnFinish()
{
    if (mFinishedCallback) {
        mFinishedCallback();
    }
    OnFinishImpl();
}

void CameraAction::OnInterrupted(CameraActionType type)
{
    if (mInterruptedCallback) {
        mInterruptedCallback(type);
    }
}

// Disabling an action midway leaves it neither enabled nor finished, which tells it apart from one
// that ended through SetFinished.
void CameraAction::SetEnabled(bool value)
{
    mEnabled = value;
    if (value) {
        mIsFinished = false;
    }
}

void CameraAction::SetFinished(bool value)
{
    mIsFinished = value;
    mEnabled = !value;
}

} // namespace QEL::Map
