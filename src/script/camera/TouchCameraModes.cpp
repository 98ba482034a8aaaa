/*
 * Turns the fingers on the screen into changes of the camera's placement, which Update receives in
 * info and edits there. The city, exploration and storm modes share the drag and pinch steps of
 * CameraHelper; they run the resistance step after a finger has moved the camera and the
 * correction step when it is let go, both with the mode's own correction time and vector. The
 * building mode pans from the finger's nearness to an edge and applies the range in the same
 * frame. Only the storm mode ends by itself.
 */
#include "script/camera/TouchCameraModes.h"

#include "base/math/Quaternion.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/render/Camera.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraGeometry.h"
#include "script/camera/CameraHelper.h"
#include "script/camera/CameraMgr.h"
#include "ui/input/InputMgr.h"

namespace Q7::ScriptCore {
namespace {

// Falls back to the default of CommonCfg while there is no config, so the gesture choice works
// without it.
float RotateAngleThreshold()
{
    const Ptr<CameraConfig> config = SingletonConfig<CameraConfig>::I();
    return config ? config->Common.RotateAngleThreshold : CommonCfg{}.RotateAngleThreshold;
}

// A finger that moves along the line between the two fingers pinches, one that moves across it
// twists. With a threshold of 30, a move at 90 degrees is a twist, while 10 and 170 are both along
// the line, inwards or outwards.
bool IsTwist(Vector2 separation, Vector2 delta, float threshold)
{
    const float angle = CameraHelper::AngleBetween(separation, delta);
    return angle >= threshold && angle <= 180 - threshold;
}

} // namespace

void CameraModeCityMap::Start(const ICameraModeParam& /*param*/)
{
    m_CurrentInputStyle = CityMapCameraStyle::Stay;
    CurrentState = CameraModeState::Updating;
}

bool CameraModeCityMap::Update(float dt, CameraModifyInfo& info)
{
    const InputMgr& input = InputMgr::I();
    const int count = input.TouchCount();
    if (count == 0) {
        m_CurrentInputStyle = CityMapCameraStyle::Stay;
        CameraHelper::UpdateCorrectionMove(dt, info, m_CorrectionTime, m_CorrectionVec);
    } else if (count == 1) {
        const Touch touch = input.GetTouch(0);
        // In the frame in which the only finger lifts, neither the camera nor the style changes;
        // the glide back starts once the count is 0.
        if (!touch.IsLifted()) {
            m_CurrentInputStyle = CityMapCameraStyle::Move;
            CameraHelper::UpdateMove(touch.Position, touch.DeltaPosition, info);
            CameraHelper::UpdateCorrectionResistance(info, m_CorrectionTime, m_CorrectionVec);
        }
    } else {
        const Touch touch0 = input.GetTouch(0);
        const Touch touch1 = input.GetTouch(1);
        // A further finger that lands starts the choice of the gesture again, as one of the first two would.
        for (int index = 2; index < count; ++index) {
            if (input.GetTouch(index).Phase == TouchPhase::Began) {
                m_CurrentInputStyle = CityMapCameraStyle::Judgment;
            }
        }
        // Has to run before the style is read below: the frame that makes the choice already moves
        // the camera with it. While the style is still Judgment, neither branch runs and the
        // camera waits.
        UpdateJudgmentTouchStyle(touch0, touch1);
        if (m_CurrentInputStyle == CityMapCameraStyle::MoveScaleRotate) {
            UpdateMoveScaleRotate(touch0, touch1, info);
        } else if (m_CurrentInputStyle == CityMapCameraStyle::MoveScale) {
            CameraHelper::UpdateMoveScale(touch0, touch1, info);
            CameraHelper::UpdateCorrectionResistance(info, m_CorrectionTime, m_CorrectionVec);
        }
    }
    return false;
}

void CameraModeCityMap::UpdateJudgmentTouchStyle(const Touch& touch0, const Touch& touch1)
{
    // A landing comes before a lift: if one finger lands while the other lifts, the choice starts
    // again.
    if (touch0.Phase == TouchPhase::Began || touch1.Phase == TouchPhase::Began) {
        m_CurrentInputStyle = CityMapCameraStyle::Judgment;
        return;
    }
    // After a lift the style is Stay, and two fingers that remain down do nothing until another
    // one lands, because a choice is made only from Judgment.
    if (touch0.IsLifted() || touch1.IsLifted()) {
        m_CurrentInputStyle = CityMapCameraStyle::Stay;
        return;
    }
    // Two resting fingers tell nothing about the gesture, so an open choice waits for the first
    // move and a choice already made stays.
    if (touch0.Phase == TouchPhase::Stationary && touch1.Phase == TouchPhase::Stationary) {
        return;
    }
    if (m_CurrentInputStyle != CityMapCameraStyle::Judgment) {
        return;
    }
    // Position minus delta is where a finger was before this frame, so each move is compared with
    // the earlier line. A finger that went from 100 to 110 on x, with the other resting at 300,
    // gives a separation of -200 and a move of +10: 180 degrees, a pinch.
    const Vector2 separation = (touch0.Position - touch0.DeltaPosition) - (touch1.Position - touch1.DeltaPosition);
    const float threshold = RotateAngleThreshold();
    const bool twist =
        IsTwist(separation, touch0.DeltaPosition, threshold) || IsTwist(separation, touch1.DeltaPosition, threshold);
    m_CurrentInputStyle = twist ? CityMapCameraStyle::MoveScaleRotate : CityMapCameraStyle::MoveScale;
}

// Pinches first and then turns the result about a point on the ground, so the turn builds on the
// placement that the pinch has left in info.
void CameraModeCityMap::UpdateMoveScaleRotate(const Touch& touch0, const Touch& touch1, CameraModifyInfo& info)
{
    const float sqr0 = touch0.DeltaPosition.SqrMagnitude();
    const float sqr1 = touch1.DeltaPosition.SqrMagnitude();
    const Touch& a = sqr0 < sqr1 ? touch0 : touch1;
    const Touch& b = sqr0 < sqr1 ? touch1 : touch0;
    auto pivot = CameraHelper::GroundPoint((a.Position + b.Position) * 0.5f);

    // A frame that the pinch refused leaves the camera, its twist too.
    if (!CameraHelper::UpdateMoveScale(touch0, touch1, info)) {
        return;
    }
    // When the resistance step reports true, the turn goes about the ground point that the
    // corrected camera looks at, no longer the one under the fingers.
    if (CameraHelper::UpdateCorrectionResistance(info, m_CorrectionTime, m_CorrectionVec)) {
        pivot = CameraGeometry::GetLookAtPointOnXZPlane(info, 0);
    }
    // Without a ground point the pinch still counts and just the turn is left out.
    if (!pivot) {
        return;
    }
    const Vector2 previous = (a.Position - a.DeltaPosition) - (b.Position - b.DeltaPosition);
    const Vector2 current = a.Position - b.Position;
    const float angle = CameraHelper::AngleBetween(previous, current);
    // The sign of the cross product gives the turn its direction. From (1, 0) to (0, 1) it is 1 *
    // 1 - 0 * 0 = 1, a positive turn; the other way round it is -1.
    const float sign = previous.x * current.y - previous.y * current.x >= 0 ? 1.0f : -1.0f;
    info = CameraGeometry::CalcCameraPositionWithRotateMap(info, *pivot, sign * angle);
}

void CameraModeExploration::Start(const ICameraModeParam& /*param*/)
{
    CurrentState = CameraModeState::Updating;
}

bool CameraModeExploration::Update(float dt, CameraModifyInfo& info)
{
    const InputMgr& input = InputMgr::I();
    const int count = input.TouchCount();
    if (count == 0) {
        CameraHelper::UpdateCorrectionMove(dt, info, m_CorrectionTime, m_CorrectionVec);
        return false;
    }
    if (count == 1) {
        const Touch touch = input.GetTouch(0);
        CameraHelper::UpdateMove(touch.Position, touch.DeltaPosition, info);
    } else {
        // There is no gesture to choose here, so the pinch starts in the first frame with two
        // fingers; further fingers are not read.
        CameraHelper::UpdateMoveScale(input.GetTouch(0), input.GetTouch(1), info);
    }
    CameraHelper::UpdateCorrectionResistance(info, m_CorrectionTime, m_CorrectionVec);
    return false;
}

void CameraModeStormGame::Start(const ICameraModeParam& /*param*/)
{
    CurrentInputStyle = CityMapCameraStyle::Stay;
    CurrentState = CameraModeState::Updating;
}

bool CameraModeStormGame::Update(float dt, CameraModifyInfo& info)
{
    // Checked before any input, so the frame that ends the mode leaves info as it was.
    if (GameSceneMgr::I().AdditiveScene() != "Q7_City_Storm") {
        return true;
    }
    const InputMgr& input = InputMgr::I();
    // Two or more fingers count as none here: the drag stops and the camera glides back.
    if (input.TouchCount() == 1) {
        CurrentInputStyle = CityMapCameraStyle::Move;
        const Touch touch = input.GetTouch(0);
        CameraHelper::UpdateMove(touch.Position, touch.DeltaPosition, info);
        CameraHelper::UpdateCorrectionResistance(info, m_CorrectionTime, m_CorrectionVec);
    } else {
        CurrentInputStyle = CityMapCameraStyle::Stay;
        CameraHelper::UpdateCorrectionMove(dt, info, m_CorrectionTime, m_CorrectionVec);
    }
    return false;
}

void CameraModeBuilding::Start(const ICameraModeParam& /*param*/)
{
    CurrentState = CameraModeState::Updating;
}

bool CameraModeBuilding::Update(float dt, CameraModifyInfo& info)
{
    const InputMgr& input = InputMgr::I();
    CameraMgr& mgr = CameraMgr::I();
    // Pans for exactly one finger; a second one pauses it. The bound camera is needed to place the
    // finger in the viewport.
    if (input.TouchCount() != 1 || !mgr.BindCamera()) {
        return false;
    }
    const Ptr<CameraConfig> config = SingletonConfig<CameraConfig>::I();
    const float edgeShare = config ? config->Common.ViewEdgePrecent : CommonCfg{}.ViewEdgePrecent;
    const Vector2 speed = config ? config->Building.ViewEdgeMoveSpeed : Vector2{0.5f, 0.5f};

    const Vector3 viewport = mgr.BindCamera()->ScreenToViewportPoint(Vector3(input.GetTouch(0).Position, 0));
    const auto edge = CameraGeometry::CheckViewportCloseToViewEdge({viewport.x, viewport.y}, edgeShare);
    if (!edge) {
        return false;
    }
    const Vector2 visible = mgr.GetViewportXZPlaneSize();
    // The step is a share of the visible ground, so the pan looks equally fast at any zoom. With
    // 40 units visible across, a speed of 0.5, an edge x of 1 and a frame of 0.02 seconds it is 40
    // * 0.5 * 0.02 = 0.4 units.
    const Vector3 move{edge->x * visible.x * speed.x * dt, edge->y, edge->z * visible.y * speed.y * dt};
    // Turned by the camera's yaw alone: with the pitch included, a pan along the ground would also
    // change the height.
    info.Position = info.Position + Quaternion::Euler(0, mgr.CameraEulerAngles().y, 0) * move;
    const Ptr<SceneCfg>& scene = mgr.CurrentSceneCfg();
    // The whole correction is applied at once, since this mode keeps no correction state with
    // which to glide back later. Tiny corrections are skipped.
    if (const auto correction = CameraGeometry::CalcBoundaryCorrection(scene ? scene->MoveRange : RangeBound{}, info);
        correction && correction->SqrMagnitude() > CameraDef::SqrEpsilon) {
        info.Position = info.Position + *correction;
    }
    return false;
}

} // namespace Q7::ScriptCore
