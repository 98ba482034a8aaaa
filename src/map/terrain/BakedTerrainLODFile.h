#pragma once

#include "base/bytes/Bytes.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// The coarse detail levels of a ground, baked in advance: per level a grid of blocks, each a model that stands for
/// the tiles it covers, and the camera height and block size of the level. Plain data, for any thread.
struct BakedTerrainLODFile
{
    /// How a file stores each level's setting.
    enum class Layout
    {
        /// Camera height, the block size asked for and the block size made, in tiles.
        BlockSizeInTiles,
        /// Camera height and the block's edge in metres.
        BlockEdgeInMetres,
    };

    struct Block
    {
        Vector3 position;
        /// Into `templatePaths`; negative for an empty cell.
        int32_t templateIndex = -1;
    };

    struct Grid
    {
        int32_t rows = 0;
        int32_t cols = 0;
        /// Row by row.
        std::vector<Block> blocks;
    };

    struct Setting
    {
        float cameraHeight = 0;
        int32_t blockSize = 0;
        /// Tiles along each side of a block; 0 in a file of edges in metres.
        int32_t realBlockSize = 0;
        /// Metres along each side of a block; 0 in a file of sizes in tiles.
        float tileSize = 0;
    };

    /// Reads a whole file. Throws `base::FormatError` for bytes that do not hold one, before allocating for a count
    /// that they cannot hold, and for a template index past the paths.
    static BakedTerrainLODFile Read(base::ByteSpan bytes, Layout layout);

    /// Whether the file fits a ground of that many detail levels: one grid for each setting, at least one level
    /// left for the ground's own tiles, and blocks of a positive size.
    bool Fits(int32_t lodCount) const;

    /// The block edges of level k along x and z, for a ground whose tiles are that large.
    float BlockEdgeX(size_t k, float tileWidth) const;

    int32_t version = 0;
    bool rotate = false;
    std::vector<std::string> templatePaths;
    std::vector<Grid> grids;
    std::vector<Setting> settings;
    Layout layout = Layout::BlockSizeInTiles;
};

} // namespace QEL::Map
