/*
 * Names directions and does arithmetic on their numeric values, which count quarter turns from
 * `Positive_Z`.
 */
#include "game/city/block/CityBlockTypes.h"

namespace Q7::ScriptGame::City {

std::string_view DirectionName(BlockDirection dir)
{
    switch (dir) {
    case BlockDirection::Positive_Z:
        return "Positive_Z";
    case BlockDirection::Positive_X:
        return "Positive_X";
    case BlockDirection::Negative_Z:
        return "Negative_Z";
    case BlockDirection::Negative_X:
        return "Negative_X";
    }
    // An empty name marks a value outside the enum; `PlaceInfo::ToString` then prints the number.
    return {};
}

BlockDirection CityBlockHelper::Rotate(BlockDirection dir, int clockWise90)
{
    // Wraps past 3: `Negative_X` turned by 2 is 5 % 4 = 1, `Positive_X`. The sum must not be
    // negative, as % keeps the sign.
    return static_cast<BlockDirection>((static_cast<int>(dir) + clockWise90) % 4);
}

float CityBlockHelper::GetDegree(BlockDirection dir)
{
    return static_cast<float>(static_cast<int>(dir) * 90);
}

} // namespace Q7::ScriptGame::City
