#pragma once

#include "engine/input/Touch.h"
#include "script/camera/CameraMode.h"

namespace Q7::ScriptCore {

/// The city: one finger drags the ground, two pinch and twist. The camera may be pushed past the scene's range and
/// glides back once the fingers lift. It never finishes by itself.
class CameraModeCityMap final : public CameraMode
{
public:
    void Start(const ICameraModeParam& param) override;
    bool Update(float dt, CameraModifyInfo& info) override;

    CityMapCameraStyle CurrentInputStyle() const { return m_CurrentInputStyle; }
    /// Chooses between pinching and twisting from the first move of two fingers; the choice lasts until a finger lifts
    /// or lands.
    void UpdateJudgmentTouchStyle(const Touch& touch0, const Touch& touch1);

private:
    void UpdateMoveScaleRotate(const Touch& touch0, const Touch& touch1, CameraModifyInfo& info);

    CityMapCameraStyle m_CurrentInputStyle = CityMapCameraStyle::Stay;
    Vector3 m_CorrectionVec;
    float m_CorrectionTime = 0;
};

/// The exploration map: drag and pinch, no twist.
class CameraModeExploration final : public CameraMode
{
public:
    void Start(const ICameraModeParam& param) override;
    bool Update(float dt, CameraModifyInfo& info) override;

private:
    Vector3 m_CorrectionVec;
    float m_CorrectionTime = 0;
};

/// The storm game: drag only. It finishes once the storm scene is gone.
class CameraModeStormGame final : public CameraMode
{
public:
    void Start(const ICameraModeParam& param) override;
    bool Update(float dt, CameraModifyInfo& info) override;

    CityMapCameraStyle CurrentInputStyle = CityMapCameraStyle::Stay;

private:
    Vector3 m_CorrectionVec;
    float m_CorrectionTime = 0;
};

/// While a city entity is dragged: a finger near an edge of the screen pans the camera that way.
class CameraModeBuilding final : public CameraMode
{
public:
    void Start(const ICameraModeParam& param) override;
    bool Update(float dt, CameraModifyInfo& info) override;
};

} // namespace Q7::ScriptCore
