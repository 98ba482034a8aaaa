#pragma once

#include "base/bytes/Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

/// What the two detail sprite files are written from: the sprite groups, the fading band, the grid, and per sub-cell
/// (in global row order) its group and its keys, one sprite each.
struct DetailSpriteSource
{
    std::vector<std::vector<std::string>> groups;
    float alpha0Height = 18;
    float alpha1Height = 17;
    bool crossfading = true;
    bool updateScale = true;
    int32_t rows = 0;
    int32_t cols = 0;
    float tileSize = 40;
    float gridSize = 10;
    int32_t spriteCountPerGrid = 5;
    std::vector<uint8_t> subGridGroups;
    /// Empty for a sub-cell without sprites.
    std::vector<std::vector<uint8_t>> subGridKeys;
};

/// "DetailSprites1.bytes".
base::Bytes WriteDetailSprites(const DetailSpriteSource& source);
/// "DetailSpawnPoints1.bytes": a sub-cell without keys gets the offset -1.
base::Bytes WriteDetailSpawnPoints(const DetailSpriteSource& source);

} // namespace mapgen
