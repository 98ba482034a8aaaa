#include "base/object/Object.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/TerramoldData.h"
#include "mapgen/MapDataWriter.h"
#include "mapgen/SampleWorldMap.h"
#include "support/Ratio.h"

#include <map>

namespace QEL::Map::config {
namespace {

/// The data file of the sample world at that scale, made once. The records that made it are freed at once, so that no
/// measured frame frees them.
TextStream SampleWorldFile(int32_t scale)
{
    static std::map<int32_t, TextStream> files;
    TextStream& file = files[scale];
    if (!file) {
        const auto holder = std::make_shared<std::pair<Bytes, ByteSpan>>(
            mapgen::MapDataWriter().Write(*mapgen::MakeSampleWorldData({7, scale})), ByteSpan());
        holder->second = ByteSpan(holder->first);
        file = TextStream(holder, &holder->second);
        FreeReleasedObjects();
    }
    return file;
}

/// One import of the sample world at that scale, with the freeing of its records that the next frame does.
void ImportWorld(benchmark::State& state, int32_t scale)
{
    const TextStream file = SampleWorldFile(scale);
    FreeReleasedObjects();
    for (auto _ : state) {
        Ptr<TerramoldData> data = MapBinaryImporterManager::LoadFromStream("empty", file);
        // A file that did not read gives no records, which would be quick for nothing.
        if (!data) {
            state.SkipWithError("the world did not read");
            break;
        }
        data = nullptr;
        FreeReleasedObjects();
    }
}

void LargeWorld(benchmark::State& state)
{
    ImportWorld(state, 2);
}

void SampleWorld(benchmark::State& state)
{
    ImportWorld(state, 1);
}

// A world four times as large costs at most a little over four times as much to read.
const bench::Ratio kMapImportGrowth("map_import_growth", LargeWorld, SampleWorld, 4.5);

} // namespace
} // namespace QEL::Map::config
