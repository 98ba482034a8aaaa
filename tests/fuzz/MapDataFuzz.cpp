// Map data files come with the map's content. Whatever their bytes, the importer gives a map, an empty map or none,
// and never allocates for a count that the bytes cannot hold. A map that it gives, written again, reads back, and
// written once more takes as many bytes: its counts, texts and flags stayed. Its numbers may move by a rounding, as
// boxes and rectangles are kept by their centre or corner and size but stored by their corners.

#include "FuzzChecks.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/TerramoldData.h"
#include "mapgen/MapDataWriter.h"

#include <cstdlib>

namespace {

/// Every damaged input logs why it failed; printing that would cost more than the import.
QEL::Map::TextStream StreamOf(const base::Bytes& bytes)
{
    return std::make_shared<const base::ByteSpan>(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace QEL::Map::config;
    fuzz::SilenceTheLog();
    const base::Bytes input(data, data + size);
    if (const base::Ptr<TerramoldData> map = MapBinaryImporterManager::LoadFromStream("Fuzz", StreamOf(input))) {
        const base::Bytes written = mapgen::MapDataWriter().Write(*map);
        const base::Ptr<TerramoldData> again = MapBinaryImporterManager::LoadFromStream("Fuzz", StreamOf(written));
        if (!again || mapgen::MapDataWriter().Write(*again).size() != written.size()) {
            std::abort();
        }
    }
    base::FreeReleasedObjects();
    return 0;
}
