#include "mapgen/BakedGround.h"

#include "base/bytes/ByteWriter.h"
#include "base/text/Format.h"
#include "mapgen/MapWriting.h"

namespace mapgen {
namespace {

using namespace base;
using namespace QEL::Map;

constexpr int32_t kBlockTiles = 1;

} // namespace

Bytes WriteBakedTerrainLODFile(const BakedTerrainLODFile& file)
{
    ByteWriter writer;
    writer.WriteInt32(file.version);
    writer.WriteBool(file.rotate);
    writer.WriteInt32(static_cast<int32_t>(file.templatePaths.size()));
    for (const std::string& path : file.templatePaths) {
        WriteMapString(writer, path);
    }
    writer.WriteInt32(static_cast<int32_t>(file.grids.size()));
    for (const BakedTerrainLODFile::Grid& grid : file.grids) {
        writer.WriteInt32(grid.rows);
        writer.WriteInt32(grid.cols);
        // No block count is written, so blocks must hold exactly rows times cols entries, or all
        // that follows is read from the wrong place.
        for (const BakedTerrainLODFile::Block& block : grid.blocks) {
            writer.Write(block.position.x);
            writer.Write(block.position.y);
            writer.Write(block.position.z);
            writer.WriteInt32(block.templateIndex);
        }
    }
    writer.WriteInt32(static_cast<int32_t>(file.settings.size()));
    for (const BakedTerrainLODFile::Setting& setting : file.settings) {
        writer.Write(setting.cameraHeight);
        // The layout is not written itself; a reader has to know it beforehand to tell two
        // integers from one tile size.
        if (file.layout == BakedTerrainLODFile::Layout::BlockSizeInTiles) {
            writer.WriteInt32(setting.blockSize);
            writer.WriteInt32(setting.realBlockSize);
        } else {
            writer.Write(setting.tileSize);
        }
    }
    return writer.Data();
}

BakedTerrainLODFile BakeGroundBlocks(const config::BlendTerrainLayerData& ground, float cameraHeight)
{
    BakedTerrainLODFile file;
    file.version = 1;
    // A block of sea has no template, so the first path is that of mask 1.
    for (int mask = 1; mask < 16; ++mask) {
        file.templatePaths.push_back(Format("Res/Ground/sand_block_{0}.prefab", mask));
    }
    // Each block stands for one tile and draws its discs of sand coarser, by the same corner bits, so that the coast
    // keeps its shape from afar and no island is lost.
    BakedTerrainLODFile::Grid grid;
    grid.cols = ground.cols;
    grid.rows = ground.rows;
    for (int32_t z = 0; z < grid.rows; ++z) {
        for (int32_t x = 0; x < grid.cols; ++x) {
            const size_t index = static_cast<size_t>(z) * static_cast<size_t>(ground.cols) + static_cast<size_t>(x);
            // Tiles lie row by row: with 10 columns, z 2 and x 3 give index 23. A missing or null
            // tile counts as mask 0.
            const auto& tile = index < ground.tiles.size() ? ground.tiles[index] : nullptr;
            const int32_t mask = tile ? tile->index & 15 : 0;
            // Templates start at mask 1, so mask 5 gives index 4, which is sand_block_5. Mask 0
            // gives -1, yet its block is still added to keep the grid complete.
            grid.blocks.push_back({ground.origin + Vector3(static_cast<float>(x) * ground.tileWidth, 0,
                                                           static_cast<float>(z) * ground.tileHeight),
                                   mask - 1});
        }
    }
    file.grids.push_back(std::move(grid));
    file.settings.push_back({cameraHeight, kBlockTiles, kBlockTiles, 0});
    return file;
}

} // namespace mapgen
