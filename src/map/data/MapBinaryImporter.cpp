/*
 * Turns a map file into map data by picking an importer for the file's major version. The tag and
 * the two version numbers are read first, then the same reader goes on to the importer, which
 * continues from there. The importers sit in one process-wide table behind a lock, which
 * registration and lookup share.
 */
#include "map/data/MapBinaryImporter.h"

#include "core/log/D.h"
#include "map/data/MapBinaryImporterV2.h"
#include "map/data/TerramoldData.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/Readers.h"

namespace QEL::Map::config {
namespace {

// Keyed by major version; version 2 is there from the start. The lock guards the table, not the
// loading.
struct Importers
{
    std::mutex lock;
    std::map<int32_t, std::shared_ptr<const MapBinaryImporter>> mImporters{
        {2, std::make_shared<MapBinaryImporterV2>()}};
};

Importers& AllImporters()
{
    // Built on first use, so importers can also be registered while other static objects are being
    // set up.
    static Importers importers;
    return importers;
}

} // namespace

Ptr<TerramoldData> MapBinaryImporterManager::Load(const std::string& mapName, const std::string& path)
{
    return LoadFromStream(mapName, MapModuleResourceMgr::LoadTextStream(path, true));
}

// Failures differ for the caller: malformed data, also when met inside the importer, gives null,
// while a missing stream or an unknown major version gives an empty map.
Ptr<TerramoldData> MapBinaryImporterManager::LoadFromStream(const std::string& mapName, const TextStream& stream)
{
    if (stream) {
        ByteReader reader(*stream);
        try {
            // Any tag is taken: the files of every tool version carry one, and none decides anything.
            Utils::ReadString(reader);
            const int32_t major = reader.ReadInt32();
            const int32_t minor = reader.ReadInt32();
            if (const std::shared_ptr<const MapBinaryImporter> importer = FindImporter(major)) {
                return importer->Load(minor, mapName, reader);
            }
        } catch (const FormatError& error) {
            D::Error("Load Map Failed: {0}: {1}", mapName, error.what());
            return nullptr;
        }
    }
    D::Error("Load Map Failed: {0}", mapName);
    return CreateEmptyData();
}

void MapBinaryImporterManager::RegisterImporter(std::shared_ptr<const MapBinaryImporter> importer)
{
    if (!importer) {
        return;
    }
    Importers& importers = AllImporters();
    const std::lock_guard guard(importers.lock);
    // The first importer for a version stays; a later one for the same version is ignored.
    importers.mImporters.try_emplace(importer->version(), std::move(importer));
}

Ptr<TerramoldData> MapBinaryImporterManager::CreateEmptyData()
{
    const Ptr<TerramoldData> data = New<TerramoldData>();
    data->map->mapInfo = New<MapInfoBase>();
    return data;
}

std::shared_ptr<const MapBinaryImporter> MapBinaryImporterManager::FindImporter(int32_t majorVersion)
{
    Importers& importers = AllImporters();
    const std::lock_guard guard(importers.lock);
    const auto found = importers.mImporters.find(majorVersion);
    // The pointer is copied under the lock, so the importer can be used after the lock is
    // released.
    return found == importers.mImporters.end() ? nullptr : found->second;
}

} // namespace QEL::Map::config
