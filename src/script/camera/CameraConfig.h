#pragma once

#include "base/math/Curve.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/assets/Asset.h"
#include "script/camera/CameraDef.h"

#include <optional>
#include <vector>

namespace Q7::ScriptCore {

/// The camera of one scene.
struct SceneCfg : Object
{
    /// In degrees, the same at every height.
    float FovCurve = 0;
    /// The pitch in degrees at each height.
    Curve PitchCurve;
    std::optional<Curve> Height2ShadowCurve;
    /// Where the camera stands as the scene opens.
    CameraModifyInfo SceneStarting;
    float SceneStartingTime = 1;
    float DefaultHeight = 55;
    Vector3 DefaultSceneCenter{60, 0, 60};
    RangeBound MoveRange;
};

struct ExplorationCfg : SceneCfg
{
    // The camera's height for each opened ring of fog, and while that ring opens.
    std::vector<float> ViewLevelHeight{140, 367.5f, 741};
    std::vector<float> OpenFogLevelHeight{250, 400, 650};
};

struct CommonCfg
{
    /// The progress of a focus-on over its time, both from 0 to 1. None is an even pace.
    std::optional<Curve> SpeedCurve;
    /// The share of the screen, at each edge, in which a dragged building pans the camera.
    float ViewEdgePrecent = 0.15f;
    /// How long the camera takes to glide back into its range.
    float CorrectionTime = 0.1f;
    // How far it can be pushed out: shares of the visible ground and of the bounding height.
    float OverViewPct = 0.2f;
    float OverHeightPct = 0.1f;
    float DefaultResetTime = 0.4f;
    /// A finger that moves at least this many degrees off the line between two fingers begins a twist.
    float RotateAngleThreshold = 30;
    // Kept for stored assets; nothing reads them.
    float WheelScale = 5;
    float MouseRotate = 0.5f;
    float DefaultHalfWndPct = 0.5f;
};

/// The settings of `CameraMgr`, reached as `SingletonConfig<CameraConfig>::I()`.
class CameraConfig : public Asset
{
public:
    struct GatherCfg
    {
        CameraParamMoveFocusOn GatherFocusOn;
    };

    struct BuildingCfg
    {
        /// In visible widths and depths a second.
        Vector2 ViewEdgeMoveSpeed{0.5f, 0.5f};
        CameraParamMoveFocusOn PlacingFocusOn;
    };

    static void RegisterType();

    CommonCfg Common;
    /// The city.
    Ptr<SceneCfg> Scene = New<SceneCfg>();
    Ptr<SceneCfg> StormGameScene = New<SceneCfg>();
    Ptr<ExplorationCfg> Exploration = New<ExplorationCfg>();
    GatherCfg Gather;
    BuildingCfg Building;
};

} // namespace Q7::ScriptCore
