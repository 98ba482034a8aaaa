// Front tile files come with a map's content. Whatever their bytes, the reader gives the whole file or throws a format
// error, never allocates for a count that the bytes cannot hold, and what it gives only names objects and templates
// that its tables have. The first byte picks the form and the size of the layer.

#include "base/bytes/ByteReader.h"
#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "map/layers/FrontTileFile.h"

#include <cstdlib>

namespace {

using namespace QEL::Map;

/// A tile's objects at every level, read as the layer reads them.
void Walk(const OptimizedTileData& tile, const FrontTileContents& contents)
{
    for (const OptimizedTileData::LOD& lod : tile.objectsOfEachLOD) {
        for (const ChildPrefabTransform2& child : lod.childPrefabs) {
            child.GetLocalBoundsInPrefab(contents.prefabInfos, -1);
            child.GetPosition(contents.prefabInfos, -1);
        }
    }
}

void Walk(const OptimizedTileData2& tile, const FrontTileContents& contents)
{
    for (const OptimizedTileData2::LOD& lod : tile.objectsOfEachLOD) {
        for (const int32_t index : lod.childPrefabIndices) {
            const auto object = static_cast<size_t>(index);
            if (contents.allObjectsPrefabInfoIndex.at(object) >= contents.prefabInfos.size() ||
                contents.allObjectsX.size() != contents.allObjectsType.size()) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const bool newForm = (data[0] & 1) != 0;
    const int32_t rows = 1 + ((data[0] >> 1) & 7);
    const int32_t cols = 1 + ((data[0] >> 4) & 7);
    base::ByteReader reader(base::ByteSpan(data + 1, size - 1));
    try {
        const FrontTileContents contents = ReadFrontTileFile(reader, newForm, rows, cols);
        if (contents.dontUpdateTileBigObjectCulling.size() != static_cast<size_t>(rows * cols)) {
            std::abort();
        }
        for (const auto& tile : contents.bigTilesV1) {
            if (tile) {
                Walk(*tile, contents);
            }
        }
        for (const auto& tile : contents.bigTilesV2) {
            if (tile) {
                Walk(*tile, contents);
            }
        }
    } catch (const base::FormatError&) {
        // A damaged file: the layer stays empty.
    }
    base::FreeReleasedObjects();
    return 0;
}
