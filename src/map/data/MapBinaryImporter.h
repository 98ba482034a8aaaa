#pragma once

#include "base/bytes/ByteReader.h"
#include "base/object/Ptr.h"
#include "map/Fwd.h"
#include "map/resource/IMapResourceMgr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace QEL::Map::config {

class TerramoldData;

/// Reads the body of a map data file of one major version. An importer keeps nothing of an import, so one instance
/// serves any number of threads at once.
class MapBinaryImporter
{
public:
    explicit MapBinaryImporter(int32_t version) : mVersion(version) {}
    virtual ~MapBinaryImporter() = default;

    int32_t version() const { return mVersion; }

    /// Reads what follows the head, from `reader` placed after the minor version. A file that ends too early, or whose
    /// counts or indices do not fit its data, throws `base::FormatError`.
    virtual Ptr<TerramoldData> Load(int32_t minorVersion, const std::string& mapName, ByteReader& reader) const = 0;

protected:
    int32_t mVersion;
};

/// The door to map data files: picks the importer by the file's major version.
///
/// A missing file and an unknown major version are logged and give the empty map that `CreateEmptyData` makes, as a
/// map with nothing in it still loads. A damaged file is logged and gives none. Any thread.
class MapBinaryImporterManager
{
public:
    /// Reads the file at the asset path through the map engine's resources.
    static Ptr<TerramoldData> Load(const std::string& mapName, const std::string& path);
    /// Reads a file already in memory; none stands for a missing file.
    static Ptr<TerramoldData> LoadFromStream(const std::string& mapName, const TextStream& stream);
    /// The first importer of a major version stays; a later one for the same version is ignored.
    static void RegisterImporter(std::shared_ptr<const MapBinaryImporter> importer);

    /// What a map without a data file holds: no layers and one "default" binding.
    static Ptr<TerramoldData> CreateEmptyData();

private:
    static std::shared_ptr<const MapBinaryImporter> FindImporter(int32_t majorVersion);
};

} // namespace QEL::Map::config
