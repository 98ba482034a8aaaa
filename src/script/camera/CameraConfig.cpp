/*
 * Describes the camera settings to the reflection system, pairing a name with a pointer to each
 * member. Types go from the inside out: the small structs first, then the scene and group settings
 * that hold them, and CameraConfig last. The strings are separate from the C++ names, so renaming
 * a member leaves its registered name as it was until the string is changed too.
 */
#include "script/camera/CameraConfig.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptCore {
void CameraConfig::RegisterType()
{
    Reflect<CameraModifyInfo>("CameraModifyInfo")
        .Field("Position", &CameraModifyInfo::Position)
        .Field("Rotation", &CameraModifyInfo::Rotation)
        .Field("Fov", &CameraModifyInfo::Fov);
    Reflect<RangeBound>("RangeBound")
        .Field("RangeX", &RangeBound::RangeX)
        .Field("RangeY", &RangeBound::RangeY)
        .Field("RangeZ", &RangeBound::RangeZ);
    Reflect<CameraParamMoveFocusOn>("CameraParamMoveFocusOn")
        .Field("TimeForHeight", &CameraParamMoveFocusOn::TimeForHeight)
        .Field("HeightDistence", &CameraParamMoveFocusOn::HeightDistence)
        .Field("TimeForXZMove", &CameraParamMoveFocusOn::TimeForXZMove)
        .Field("FocusTargetPos", &CameraParamMoveFocusOn::FocusTargetPos)
        .Field("RelativeOffset", &CameraParamMoveFocusOn::RelativeOffset);

    // The start state and the range are of types registered above. FovCurve goes in as a plain
    // float, while PitchCurve is a Curve and Height2ShadowCurve may be absent.
    Reflect<SceneCfg>("SceneCfg")
        .Field("FovCurve", &SceneCfg::FovCurve)
        .Field("PitchCurve", &SceneCfg::PitchCurve)
        .Field("Height2ShadowCurve", &SceneCfg::Height2ShadowCurve)
        .Field("SceneStarting", &SceneCfg::SceneStarting)
        .Field("SceneStartingTime", &SceneCfg::SceneStartingTime)
        .Field("DefaultHeight", &SceneCfg::DefaultHeight)
        .Field("DefaultSceneCenter", &SceneCfg::DefaultSceneCenter)
        .Field("MoveRange", &SceneCfg::MoveRange);
    // Names SceneCfg as its base, so just the two fields that it adds are listed.
    Reflect<ExplorationCfg, SceneCfg>("ExplorationCfg")
        .Field("ViewLevelHeight", &ExplorationCfg::ViewLevelHeight)
        .Field("OpenFogLevelHeight", &ExplorationCfg::OpenFogLevelHeight);

    // This group and the next two are registered under names that begin with Camera, unlike their
    // C++ types.
    Reflect<CommonCfg>("CameraCommonCfg")
        .Field("SpeedCurve", &CommonCfg::SpeedCurve)
        .Field("ViewEdgePrecent", &CommonCfg::ViewEdgePrecent)
        .Field("CorrectionTime", &CommonCfg::CorrectionTime)
        .Field("OverViewPct", &CommonCfg::OverViewPct)
        .Field("OverHeightPct", &CommonCfg::OverHeightPct)
        .Field("DefaultResetTime", &CommonCfg::DefaultResetTime)
        .Field("RotateAngleThreshold", &CommonCfg::RotateAngleThreshold)
        .Field("WheelScale", &CommonCfg::WheelScale)
        .Field("MouseRotate", &CommonCfg::MouseRotate)
        .Field("DefaultHalfWndPct", &CommonCfg::DefaultHalfWndPct);
    Reflect<GatherCfg>("CameraGatherCfg").Field("GatherFocusOn", &GatherCfg::GatherFocusOn);
    Reflect<BuildingCfg>("CameraBuildingCfg")
        .Field("ViewEdgeMoveSpeed", &BuildingCfg::ViewEdgeMoveSpeed)
        .Field("PlacingFocusOn", &BuildingCfg::PlacingFocusOn);

    // The three scene settings are held by pointer, the other groups by value.
    Reflect<CameraConfig, Asset>("CameraConfig")
        .Field("Common", &CameraConfig::Common)
        .Field("Scene", &CameraConfig::Scene)
        .Field("StormGameScene", &CameraConfig::StormGameScene)
        .Field("Exploration", &CameraConfig::Exploration)
        .Field("Gather", &CameraConfig::Gather)
        .Field("Building", &CameraConfig::Building);
}

} // namespace Q7::ScriptCore
