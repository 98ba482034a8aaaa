/*
 * Moves the camera to look at a target in two stages: a straight glide to a point above the ground
 * track, then a height change with the target held in view. Start fixes the goals from the
 * camera's state at that moment, so it must run before Update. Update then counts both times down
 * and covers a share of the remaining way each frame.
 */
#include "script/camera/CameraModeFocusOn.h"

#include "base/math/Quaternion.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptCore {
namespace {

Vector3 Normalized360(Vector3 degrees)
{
    const auto wrap = [](float angle) {
        const float wrapped = std::fmod(angle, 360.0f);
        return wrapped < 0 ? wrapped + 360.0f : wrapped;
    };
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

} // namespace

void CameraModeFocusOn::Start(const ICameraModeParam& param)
{
    const auto* focus = std::get_if<CameraParamMoveFocusOn>(&param);
    m_Param = focus ? *focus : CameraParamMoveFocusOn{};
    // Both tracks start together, so the longer one is the span that the speed curve is stretched
    // over.
    m_TotalTime = std::max(m_Param.TimeForHeight, m_Param.TimeForXZMove);
    m_ElapsedTime = 0;
    CalcTargetValue();
    CurrentState = CameraModeState::Updating;
}

void CameraModeFocusOn::CalcTargetValue()
{
    CameraMgr& mgr = CameraMgr::I();
    const Vector3 forward = mgr.CameraForward();
    // Dropping y keeps the heading level, so a relative offset moves the target along the ground
    // and not down the line of sight.
    const Quaternion heading = Quaternion::LookRotation({forward.x, 0, forward.z}, Vector3::Up);
    m_TargetPosition = m_Param.FocusTargetPos + heading * m_Param.RelativeOffset;
    m_TargetHeight = m_Param.HeightDistence + m_Param.FocusTargetPos.y;

    const Vector3 current = mgr.CameraPosition();
    // The height that the height track has reached when the glide over the target ends.
    const float share =
        m_Param.TimeForHeight == 0 ? 1 : std::clamp(m_Param.TimeForXZMove / m_Param.TimeForHeight, 0.0f, 1.0f);
    // From height 30 to 10, with 0.7 s of glide and 1 s of height, this is 30 - 20 * 0.7 = 16.
    const float syncHeight = current.y + (m_TargetHeight - current.y) * share;
    const auto placement = mgr.CalcFocusPositionByHeight(syncHeight, mgr.CameraEulerAngles(), m_TargetPosition);
    // Without a placement the glide aims at where the camera already is, and so holds still.
    m_SyncHeightPos = placement ? placement->Position : current;
}

bool CameraModeFocusOn::Update(float dt, CameraModifyInfo& info)
{
    CameraMgr& mgr = CameraMgr::I();
    const Vector3 euler = info.Rotation;
    if (m_Param.TimeForHeight < c_Precision && m_Param.TimeForXZMove < c_Precision) {
        if (const auto placement = mgr.CalcFocusPositionByHeight(m_TargetHeight, euler, m_TargetPosition)) {
            info.Position = placement->Position;
        }
        const Vector3 normalized = Normalized360(euler);
        info.Rotation = {mgr.GetPitchByHeight(m_TargetHeight), normalized.y, normalized.z};
        return true;
    }

    const float eased = CalcDeltaTimeBySpeedCurve(dt);
    float pitch = euler.x;
    if (eased < m_Param.TimeForXZMove) {
        // The share is of the time left, which keeps the speed even: with 1 s left, a step of 0.1
        // covers 0.1 of the way, and the next covers 0.1 / 0.9 of the rest.
        const float k = std::clamp(eased / m_Param.TimeForXZMove, 0.0f, 1.0f);
        info.Position = info.Position + (m_SyncHeightPos - info.Position) * k;
        pitch = mgr.GetPitchByHeight(info.Position.y);
    } else {
        // Once the step uses up the remaining time, the exact target height is taken, so no
        // rounding is left over.
        float height = m_TargetHeight;
        if (eased < m_Param.TimeForHeight) {
            const float k = std::clamp(eased / m_Param.TimeForHeight, 0.0f, 1.0f);
            height = info.Position.y + (m_TargetHeight - info.Position.y) * k;
        }
        const auto placement = mgr.CalcFocusPositionByHeight(height, euler, m_TargetPosition);
        if (!placement) {
            return true;
        }
        info.Position = placement->Position;
        pitch = placement->Pitch;
    }
    m_Param.TimeForHeight -= eased;
    m_Param.TimeForXZMove -= eased;
    info.Rotation = {pitch, euler.y, euler.z};
    return m_Param.TimeForHeight <= 0 && m_Param.TimeForXZMove <= 0;
}

float CameraModeFocusOn::CalcDeltaTimeBySpeedCurve(float dt)
{
    const Ptr<CameraConfig> config = SingletonConfig<CameraConfig>::I();
    if (!config || !config->Common.SpeedCurve || m_TotalTime <= 0) {
        return dt;
    }
    // Past the end the curve has nothing left to give, and a curve that ends below 1 would never finish the move.
    if (m_ElapsedTime >= m_TotalTime) {
        return dt;
    }
    const Curve& curve = *config->Common.SpeedCurve;
    const float before = curve.Evaluate(m_ElapsedTime / m_TotalTime);
    m_ElapsedTime += dt;
    const float after = curve.Evaluate(m_ElapsedTime / m_TotalTime);
    // Turns the curve's progress into seconds. Over 2 s, a rise from 0.5 to 0.6 counts as 0.2 s,
    // however long the frame was.
    return (after - before) * m_TotalTime;
}

} // namespace Q7::ScriptCore
