#pragma once

#include "script/camera/CameraMode.h"

namespace Q7::ScriptCore {

/// Holds the camera where it is, for a time or until the next switch.
class CameraModeFrozen final : public CameraMode
{
public:
    void Start(const ICameraModeParam& param) override;
    bool Update(float dt, CameraModifyInfo& info) override;

private:
    CameraParamFrozen m_Param;
    bool m_IsLoop = true;
};

} // namespace Q7::ScriptCore
