/*
 * Turns the bytes of a baked ground into template paths, block grids and level settings, and
 * answers whether they suit a given ground. The paths are read before the grids so that the
 * template index of each block can be checked as it is read. Reading accepts a file whose grids
 * and settings differ in number, so Fits has to confirm the match before the two are used side by
 * side.
 */
#include "map/terrain/BakedTerrainLODFile.h"

#include "base/bytes/ByteReader.h"
#include "base/text/FormatError.h"
#include "map/utils/Readers.h"

#include <cmath>

namespace QEL::Map {
namespace {

// Three floats and an index take 12 + 4 = 16 bytes.
constexpr size_t kBlockBytes = 3 * sizeof(float) + sizeof(int32_t);

// Dividing the bytes left, instead of multiplying the count, cannot overflow. With 100 bytes left
// and 8 for each entry, a count of 12 passes and 13 throws.
size_t ReadCount(base::ByteReader& reader, size_t bytesEach, const char* what)
{
    const auto count = reader.Read<int32_t>();
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / bytesEach) {
        throw base::FormatError(std::string("the baked ground's ") + what + " do not fit in the file");
    }
    return static_cast<size_t>(count);
}

BakedTerrainLODFile::Grid ReadGrid(base::ByteReader& reader, size_t templateCount)
{
    BakedTerrainLODFile::Grid grid;
    grid.rows = reader.Read<int32_t>();
    grid.cols = reader.Read<int32_t>();
    // The product is formed in 64 bits, as two large 32-bit counts would overflow. A grid of 10 by
    // 10 needs 1600 bytes to pass.
    if (grid.rows < 0 || grid.cols < 0 ||
        static_cast<uint64_t>(grid.rows) * static_cast<uint64_t>(grid.cols) > reader.Remaining() / kBlockBytes) {
        throw base::FormatError("a grid of the baked ground does not fit in the file");
    }
    grid.blocks.resize(static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.cols));
    for (BakedTerrainLODFile::Block& block : grid.blocks) {
        block.position = Utils::ReadVector3(reader);
        block.templateIndex = reader.Read<int32_t>();
        // A negative index passes as an empty cell; with 3 paths the highest valid index is 2.
        if (block.templateIndex >= 0 && static_cast<size_t>(block.templateIndex) >= templateCount) {
            throw base::FormatError("a block of the baked ground names a template that the file lacks");
        }
    }
    return grid;
}

} // namespace

BakedTerrainLODFile BakedTerrainLODFile::Read(base::ByteSpan bytes, Layout layout)
{
    base::ByteReader reader(bytes);
    BakedTerrainLODFile file;
    file.layout = layout;
    file.version = reader.Read<int32_t>();
    file.rotate = reader.ReadBool();
    file.templatePaths = Utils::ReadStringList(reader);
    // A grid takes at least its two dimensions, 8 bytes, so this is a lower bound; ReadGrid checks
    // the blocks themselves.
    const size_t gridCount = ReadCount(reader, 2 * sizeof(int32_t), "grids");
    file.grids.reserve(gridCount);
    for (size_t i = 0; i < gridCount; ++i) {
        file.grids.push_back(ReadGrid(reader, file.templatePaths.size()));
    }
    const size_t settingBytes = layout == Layout::BlockSizeInTiles ? 3 * 4 : 2 * 4;
    const size_t settingCount = ReadCount(reader, settingBytes, "settings");
    file.settings.resize(settingCount);
    for (Setting& setting : file.settings) {
        setting.cameraHeight = reader.Read<float>();
        if (layout == Layout::BlockSizeInTiles) {
            setting.blockSize = reader.Read<int32_t>();
            setting.realBlockSize = reader.Read<int32_t>();
        } else {
            setting.tileSize = reader.Read<float>();
        }
    }
    return file;
}

bool BakedTerrainLODFile::Fits(int32_t lodCount) const
{
    // The comparison is strict to leave a level for the tiles: a ground of 4 levels takes at most
    // 3 baked ones.
    if (settings.empty() || grids.size() != settings.size() || static_cast<int64_t>(settings.size()) >= lodCount) {
        return false;
    }
    for (const Setting& setting : settings) {
        // An infinite edge would pass the test for a positive size, hence the separate test for a
        // finite one.
        const bool positive = layout == Layout::BlockSizeInTiles
                                  ? setting.realBlockSize > 0
                                  : std::isfinite(setting.tileSize) && setting.tileSize > 0;
        if (!positive) {
            return false;
        }
    }
    return true;
}

// A block of 4 tiles that are 30 wide has an edge of 120; an edge stored in metres ignores the
// tile width. An index past the settings throws std::out_of_range.
float BakedTerrainLODFile::BlockEdgeX(size_t k, float tileWidth) const
{
    const Setting& setting = settings.at(k);
    return layout == Layout::BlockSizeInTiles ? static_cast<float>(setting.realBlockSize) * tileWidth
                                              : setting.tileSize;
}

} // namespace QEL::Map
