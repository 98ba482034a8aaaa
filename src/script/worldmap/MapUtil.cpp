/*
 * Converts between world units and the server's thousandths, and places a camera for a given
 * look-at point.
 */
#include "script/worldmap/MapUtil.h"

#include "engine/scene/Node.h"
#include "protocol/messages/base.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptCore::MapUtil {

std::int32_t F2I(float v)
{
    // 1.2345 becomes 1234. The product must fit 32 bits, about 2.1 million units either way, as
    // the cast is undefined beyond that.
    return static_cast<std::int32_t>(v * 1000.0f);
}

float I2F(std::int32_t v)
{
    return static_cast<float>(v) * 0.001f;
}

Ptr<cspb::Coord> PositionToCoord(Vector3 pos)
{
    Ptr<cspb::Coord> coord = New<cspb::Coord>();
    coord->X = F2I(pos.x);
    coord->Z = F2I(pos.z);
    return coord;
}

Vector3 CoordToPosition(const cspb::Coord& coord)
{
    // Coord carries no height, so the point lies at y 0.
    return {static_cast<float>(coord.X) * 0.001f, 0, static_cast<float>(coord.Z) * 0.001f};
}

std::string GetMapName(std::int64_t /*mapID*/)
{
    return DefaultMapName;
}

Vector3 CalculateCameraPositionFromLookAtPosition(const Ref<Node>& cameraRoot, float posX, float posZ,
                                                  float cameraHeight, float posY)
{
    const double pitch = static_cast<double>(cameraRoot->EulerAngles().x) * std::numbers::pi / 180.0;
    // At a pitch of 30 degrees and a height of 10 the distance is 10 / 0.5 = 20. The pitch must
    // not be 0, where the sine vanishes.
    const auto distance = static_cast<float>(static_cast<double>(cameraHeight) / std::sin(pitch));
    return Vector3(posX, posY, posZ) - cameraRoot->Forward() * distance;
}

} // namespace Q7::ScriptCore::MapUtil
