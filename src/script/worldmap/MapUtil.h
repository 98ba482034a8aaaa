#pragma once

#include "base/math/Vector3.h"
#include "protocol/messages/Fwd.h"
#include "script/Fwd.h"

#include <cstdint>
#include <string>

/// The world map's fixed point: the server counts thousandths of a world unit in 32-bit integers.
namespace Q7::ScriptCore::MapUtil {

inline constexpr const char* DefaultMapName = "empty";
inline constexpr float MapCameraSqrSpeedThreshold = 4.0f;
/// In seconds.
inline constexpr float MapViewportUpdateInterval = 0.3f;

/// Truncates towards zero.
std::int32_t F2I(float v);
float I2F(std::int32_t v);
Ptr<cspb::Coord> PositionToCoord(Vector3 pos);
Vector3 CoordToPosition(const cspb::Coord& coord);
/// The same for every map for now.
std::string GetMapName(std::int64_t mapID);
/// Where a camera with the root's rotation stands to look at a ground point from a height.
Vector3 CalculateCameraPositionFromLookAtPosition(const Ref<Node>& cameraRoot, float posX, float posZ,
                                                  float cameraHeight, float posY = 0);

} // namespace Q7::ScriptCore::MapUtil
