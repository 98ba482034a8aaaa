#pragma once

#include "map/data/MapBinaryImporter.h"
#include "map/data/MapDataSectionType.h"

#include <span>

namespace QEL::Map::config {

/// Reads map data files of major version 2: a section table, then the sections in any order, each entered by its
/// table entry and read as far as its own version goes.
class MapBinaryImporterV2 final : public MapBinaryImporter
{
public:
    MapBinaryImporterV2() : MapBinaryImporter(2) {}

    Ptr<TerramoldData> Load(int32_t minorVersion, const std::string& mapName, ByteReader& reader) const override;

    /// Where a section begins by the table, or -1 when the table is too short to name it.
    static int64_t GetSectionDataStartPosition(std::span<const int64_t> table, MapDataSectionType type);
};

} // namespace QEL::Map::config
