#include "mapgen/BakedGround.h"

#include "base/bytes/ByteWriter.h"
#include "base/text/Format.h"

#include <array>

namespace mapgen {
namespace {

using namespace base;
using namespace QEL::Map;

constexpr int32_t kBlockTiles = 2;

void WriteString(ByteWriter& writer, const std::string& text)
{
    writer.WriteInt32(static_cast<int32_t>(text.size()));
    writer.WriteText(text);
}

} // namespace

Bytes WriteBakedTerrainLODFile(const BakedTerrainLODFile& file)
{
    ByteWriter writer;
    writer.WriteInt32(file.version);
    writer.WriteBool(file.rotate);
    writer.WriteInt32(static_cast<int32_t>(file.templatePaths.size()));
    for (const std::string& path : file.templatePaths) {
        WriteString(writer, path);
    }
    writer.WriteInt32(static_cast<int32_t>(file.grids.size()));
    for (const BakedTerrainLODFile::Grid& grid : file.grids) {
        writer.WriteInt32(grid.rows);
        writer.WriteInt32(grid.cols);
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
    // A tile counts as land when any of its corners is, so that no island is lost from afar.
    const auto isLand = [&](int32_t x, int32_t z) {
        if (x >= ground.cols || z >= ground.rows) {
            return false;
        }
        const auto& tile =
            ground.tiles.at(static_cast<size_t>(z) * static_cast<size_t>(ground.cols) + static_cast<size_t>(x));
        return tile && (tile->index & 15) != 0;
    };
    // Quarters in the order of the tiles' corner bits: lower left, lower right, upper right, upper left.
    const std::array<std::pair<int32_t, int32_t>, 4> quarters = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    BakedTerrainLODFile::Grid grid;
    grid.cols = (ground.cols + kBlockTiles - 1) / kBlockTiles;
    grid.rows = (ground.rows + kBlockTiles - 1) / kBlockTiles;
    const float edge = ground.tileWidth * kBlockTiles;
    for (int32_t bz = 0; bz < grid.rows; ++bz) {
        for (int32_t bx = 0; bx < grid.cols; ++bx) {
            int32_t mask = 0;
            for (size_t q = 0; q < quarters.size(); ++q) {
                mask |=
                    isLand(bx * kBlockTiles + quarters[q].first, bz * kBlockTiles + quarters[q].second) ? 1 << q : 0;
            }
            grid.blocks.push_back(
                {ground.origin + Vector3(static_cast<float>(bx) * edge, 0, static_cast<float>(bz) * edge), mask - 1});
        }
    }
    file.grids.push_back(std::move(grid));
    file.settings.push_back({cameraHeight, kBlockTiles, kBlockTiles, 0});
    return file;
}

} // namespace mapgen
