#pragma once

#include "water/Fwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace HVN {

/// One wave along a shore: where it stands, how it turns and how large it is against the reference wave.
struct ShorelineWaveInfo
{
    /// Its parity chooses the wave map that it is drawn into; it keys the wave's foam.
    int ID = 0;
    float PositionX = 0;
    float PositionZ = 0;
    /// About the vertical axis, in degrees.
    float EulerRotation = 0;
    float ScaleX = 14;
    float ScaleY = 4.5f;
    float ScaleZ = 16;
    float TimeOffset = 0;
    float DefaultScaleX = 14;
    float DefaultScaleY = 4.5f;
    float DefaultScaleZ = 16;
};

/// The waves of one water's shores, as the shoreline file stores them.
struct ShorelineData
{
    std::vector<ShorelineWaveInfo> ShorelineWaves;

    /// One object with the key "ShorelineWaves", an array of objects with the eleven fields by name.
    std::string ToJson() const;
    /// Fields that are absent keep their defaults. Throws base::FormatError for a text that is no such record.
    static ShorelineData FromJson(std::string_view text);
};

} // namespace HVN
