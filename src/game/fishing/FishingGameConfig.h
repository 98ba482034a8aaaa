#pragma once

#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::FishingGame {

struct CommonConfig
{
    /// The shark's start, and the point that it turns back to.
    Vector3 InitPos;
    float InitYRotation = 0;
};

/// The sector before the camera in which the shark swims.
struct MovementRange
{
    float AngleWithCam = 0;
    float MinDistToCam = 0;
    float MaxDistToCam = 0;
};

struct TurnBehaviorConfig
{
    float Probability = 0.5f;
    float TurnSpeed = 30;
    float MoveSpeed = 3;
    float Time = 1;
};

struct MoveBehaviorConfig
{
    float Probability = 0.5f;
    float Speed = 10;
    float Time = 3;
};

struct GlitterConfig
{
    float GlitterTime = 0;
    Color GlitterColor{0, 0, 0, 0};
};

struct ThrowSpearConfig
{
    float SpearFlyTime = 0.5f;
    Curve SpearFlyCurve = Curve::Linear(0, 0, 1, 1);
    float MissInnerRadius = 8;
    float MissOuterRadius = 18;
    /// How long a press charges before its release throws.
    float AccPowerTime = 0.5f;
    /// The pause after a throw before the next attack.
    float AttackCD = 0.5f;
};

struct FishingCameraConfig
{
    float ZoomInTime = 0.5f;
    float ZoomInFov = 45;
    Curve ZoomInCurve = Curve::Linear(0, 0, 1, 1);
    float ZoomOutTime = 0.3f;
    Curve ZoomOutCurve = Curve::Linear(0, 0, 1, 1);
};

/// The fishing game's tuning, reached as `SingletonConfig<FishingGameConfig>::I()`. The shark's start, its range and
/// its glitter have no defaults: the asset gives them.
class FishingGameConfig final : public Asset
{
public:
    static void RegisterType();

    CommonConfig CommonCfg;
    MovementRange RangeBound;
    MoveBehaviorConfig MoveBehaviorCfg;
    TurnBehaviorConfig TurnBehaviorCfg;
    GlitterConfig GlitterCfg;
    float SharkDieAnimTime = 5.5f;
    ThrowSpearConfig ThrowSpearCfg;
    FishingCameraConfig CameraCfg;
};

} // namespace Q7::ScriptGame::FishingGame
