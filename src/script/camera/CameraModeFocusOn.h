#pragma once

#include "script/camera/CameraMode.h"

namespace Q7::ScriptCore {

/// Glides the camera in a set time to look at a point from a height, the pitch following the scene's curve all the
/// way. Two tracks run together: the height, and the place over the target. It ends by itself.
class CameraModeFocusOn final : public CameraMode
{
public:
    /// A remaining time below this counts as none.
    static constexpr float c_Precision = 0.0001f;

    void Start(const ICameraModeParam& param) override;
    bool Update(float dt, CameraModifyInfo& info) override;

private:
    void CalcTargetValue();
    float CalcDeltaTimeBySpeedCurve(float dt);

    /// Its two times count down while the mode runs.
    CameraParamMoveFocusOn m_Param;
    float m_TotalTime = 0;
    float m_ElapsedTime = 0;
    Vector3 m_TargetPosition;
    float m_TargetHeight = 0;
    /// Where the camera stands when the glide over the target ends.
    Vector3 m_SyncHeightPos;
};

} // namespace Q7::ScriptCore
