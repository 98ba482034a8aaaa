/*
 * Registers the fishing game's tuning structs and the asset that holds them with the reflection
 * system, under a name for the type and for its fields. The nested structs come first and
 * FishingGameConfig, the one type registered as an Asset, comes last. A member added to one of
 * these structs needs its own Field entry here, with the name string matching the member as the
 * present ones do.
 */
#include "game/fishing/FishingGameConfig.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptGame::FishingGame {

void FishingGameConfig::RegisterType()
{
    Reflect<CommonConfig>("FishingCommonConfig")
        .Field("InitPos", &CommonConfig::InitPos)
        .Field("InitYRotation", &CommonConfig::InitYRotation);
    // AngleWithCam is measured to either side of straight ahead: FishingGameGizmos turns by plus
    // and minus this many degrees, so 30 marks out a sector 60 wide.
    Reflect<MovementRange>("FishingMovementRange")
        .Field("AngleWithCam", &MovementRange::AngleWithCam)
        .Field("MinDistToCam", &MovementRange::MinDistToCam)
        .Field("MaxDistToCam", &MovementRange::MaxDistToCam);
    Reflect<TurnBehaviorConfig>("FishingTurnBehaviorConfig")
        .Field("Probability", &TurnBehaviorConfig::Probability)
        .Field("TurnSpeed", &TurnBehaviorConfig::TurnSpeed)
        .Field("MoveSpeed", &TurnBehaviorConfig::MoveSpeed)
        .Field("Time", &TurnBehaviorConfig::Time);
    Reflect<MoveBehaviorConfig>("FishingMoveBehaviorConfig")
        .Field("Probability", &MoveBehaviorConfig::Probability)
        .Field("Speed", &MoveBehaviorConfig::Speed)
        .Field("Time", &MoveBehaviorConfig::Time);
    Reflect<GlitterConfig>("FishingGlitterConfig")
        .Field("GlitterTime", &GlitterConfig::GlitterTime)
        .Field("GlitterColor", &GlitterConfig::GlitterColor);
    // The two radii bound the random distance from the shark at which a missed spear is aimed, 8
    // to 18 by default.
    Reflect<ThrowSpearConfig>("FishingThrowSpearConfig")
        .Field("SpearFlyTime", &ThrowSpearConfig::SpearFlyTime)
        .Field("SpearFlyCurve", &ThrowSpearConfig::SpearFlyCurve)
        .Field("MissInnerRadius", &ThrowSpearConfig::MissInnerRadius)
        .Field("MissOuterRadius", &ThrowSpearConfig::MissOuterRadius)
        .Field("AccPowerTime", &ThrowSpearConfig::AccPowerTime)
        .Field("AttackCD", &ThrowSpearConfig::AttackCD);
    // Zooming out has a time and a curve but no field of view, since PlayZoomOut returns to the
    // one the camera had at Init.
    Reflect<FishingCameraConfig>("FishingCameraConfig")
        .Field("ZoomInTime", &FishingCameraConfig::ZoomInTime)
        .Field("ZoomInFov", &FishingCameraConfig::ZoomInFov)
        .Field("ZoomInCurve", &FishingCameraConfig::ZoomInCurve)
        .Field("ZoomOutTime", &FishingCameraConfig::ZoomOutTime)
        .Field("ZoomOutCurve", &FishingCameraConfig::ZoomOutCurve);
    Reflect<FishingGameConfig, Asset>("FishingGameConfig")
        .Field("CommonCfg", &FishingGameConfig::CommonCfg)
        .Field("RangeBound", &FishingGameConfig::RangeBound)
        .Field("MoveBehaviorCfg", &FishingGameConfig::MoveBehaviorCfg)
        .Field("TurnBehaviorCfg", &FishingGameConfig::TurnBehaviorCfg)
        .Field("GlitterCfg", &FishingGameConfig::GlitterCfg)
        .Field("SharkDieAnimTime", &FishingGameConfig::SharkDieAnimTime)
        .Field("ThrowSpearCfg", &FishingGameConfig::ThrowSpearCfg)
        .Field("CameraCfg", &FishingGameConfig::CameraCfg);
}

} // namespace Q7::ScriptGame::FishingGame
