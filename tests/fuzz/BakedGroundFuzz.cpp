// The baked detail levels of a ground come with a map's content. Whatever their bytes, the reader gives a file or a
// `FormatError`, never allocates for a count that the bytes cannot hold and names no template that the file lacks; a
// file that it gives is written back to the same bytes and read again to the same values.
//
// The first byte picks the layout; the rest is the file.

#include "FuzzChecks.h"
#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "map/terrain/BakedTerrainLODFile.h"
#include "mapgen/BakedGround.h"

#include <cstring>

namespace {

using fuzz::Require;
using QEL::Map::BakedTerrainLODFile;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const auto layout = data[0] % 2 == 0 ? BakedTerrainLODFile::Layout::BlockSizeInTiles
                                         : BakedTerrainLODFile::Layout::BlockEdgeInMetres;
    const base::ByteSpan bytes(data + 1, size - 1);
    try {
        const BakedTerrainLODFile file = BakedTerrainLODFile::Read(bytes, layout);
        for (const BakedTerrainLODFile::Grid& grid : file.grids) {
            Require(grid.blocks.size() == static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.cols));
            for (const BakedTerrainLODFile::Block& block : grid.blocks) {
                Require(block.templateIndex < static_cast<int32_t>(file.templatePaths.size()));
            }
        }
        for (int32_t levels = 0; levels < 4; ++levels) {
            if (file.Fits(levels)) {
                for (size_t k = 0; k < file.settings.size(); ++k) {
                    Require(file.BlockEdgeX(k, 10) > 0);
                }
            }
        }
        // Texts shorter than their count read as empty, so only a file of well-formed texts comes back the same.
        const base::Bytes written = mapgen::WriteBakedTerrainLODFile(file);
        const BakedTerrainLODFile again = BakedTerrainLODFile::Read(written, layout);
        Require(again.templatePaths == file.templatePaths && again.grids.size() == file.grids.size() &&
                again.settings.size() == file.settings.size());
        Require(mapgen::WriteBakedTerrainLODFile(again) == written);
    } catch (const base::FormatError&) {
        // The one way in which it may fail.
    }
    base::FreeReleasedObjects();
    return 0;
}
