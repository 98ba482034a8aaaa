#pragma once

#include "base/bytes/Bytes.h"
#include "map/data/MapDataSectionType.h"
#include "map/data/TerramoldData.h"

#include <cstdint>
#include <map>
#include <set>

namespace mapgen {

using QEL::Map::config::MapDataSectionType;

/// Writes map data files of major version 2 from their records, as the client's importer reads them: the map-file
/// generator writes the sample maps with it, and tests write the files that they import.
///
/// Each layer record goes to the section of its kind. The first decoration-grid layer goes to the decoration grid's
/// section and a second one to the decoration border's; territory layers are written in their second form unless the
/// options ask for the first.
class MapDataWriter
{
public:
    struct Options
    {
        /// Section versions to write instead of the newest.
        std::map<MapDataSectionType, int32_t> versions;
        /// Sections to leave out of the table even when the data has them.
        std::set<MapDataSectionType> omitted;
        /// Entries of the section table.
        int32_t tableSize = static_cast<int32_t>(MapDataSectionType::Total);
        bool firstFormTerritories = false;
    };

    /// The newest version of a section that the importer knows.
    static int32_t NewestVersion(MapDataSectionType section);

    MapDataWriter() = default;
    explicit MapDataWriter(Options options) : mOptions(std::move(options)) {}

    base::Bytes Write(const QEL::Map::config::TerramoldData& data) const;

private:
    Options mOptions;
};

} // namespace mapgen
