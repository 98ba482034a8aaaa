#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/text/EnumNames.h"
#include "script/Fwd.h"

#include <variant>

namespace Q7::ScriptCore {

namespace CameraDef {

/// A displacement whose square is below this counts as none.
inline constexpr float SqrEpsilon = 0.0001f;

} // namespace CameraDef

enum class CameraModeType
{
    Frozen,
    FocusOn,
    /// A second focus-on, with a state and finish callbacks of its own.
    Follow,
    CityMap,
    Building,
    StormGame,
    Exploration,
};
ENUM_NAMES(CameraModeType, Frozen, FocusOn, Follow, CityMap, Building, StormGame, Exploration)

enum class CameraModeState
{
    NotStarted,
    Updating,
    Ended,
    /// Kept for the numbering; nothing cancels a mode.
    Canceled,
};

/// The gesture that the touch modes are in.
enum class CityMapCameraStyle
{
    Stay,
    Move,
    MoveScale,
    MoveScaleRotate,
    Scale,
    /// Two fingers are down and the gesture is not chosen yet.
    Judgment,
};

/// One state of the camera.
struct CameraModifyInfo
{
    Vector3 Position;
    /// Pitch, yaw and roll, in degrees.
    Vector3 Rotation;
    float Fov = 0;
};

/// Where the camera may go, each as (min, max). X and Z bound the ground point in the middle of the view; Y bounds
/// the camera's own height.
struct RangeBound
{
    Vector2 RangeX;
    Vector2 RangeY;
    Vector2 RangeZ;
};

/// A glide in two tracks that start together: one to a height, one to a place.
struct CameraParamMoveFocusOn
{
    float TimeForHeight = 0;
    /// Above the target.
    float HeightDistence = 0;
    float TimeForXZMove = 0;
    Vector3 FocusTargetPos;
    /// Shifts the target: x to the camera's right, z along its heading.
    Vector3 RelativeOffset;
};

struct CameraParamFrozen
{
    /// In seconds; negative holds until the next switch.
    float Time = -1;
};

/// What a mode is started with. The touch modes take nothing.
using ICameraModeParam = std::variant<std::monostate, CameraParamMoveFocusOn, CameraParamFrozen>;

} // namespace Q7::ScriptCore
