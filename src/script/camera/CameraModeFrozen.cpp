/*
 * Counts a hold time down without touching the camera's placement; a negative time, or a parameter
 * of another kind, holds without end.
 */
#include "script/camera/CameraModeFrozen.h"

namespace Q7::ScriptCore {

void CameraModeFrozen::Start(const ICameraModeParam& param)
{
    const auto* frozen = std::get_if<CameraParamFrozen>(&param);
    m_Param.Time = frozen ? frozen->Time : -1;
    m_IsLoop = m_Param.Time < 0;
    CurrentState = CameraModeState::Updating;
}

bool CameraModeFrozen::Update(float dt, CameraModifyInfo& /*info*/)
{
    m_Param.Time -= dt;
    return !m_IsLoop && m_Param.Time <= 0;
}

} // namespace Q7::ScriptCore
