#pragma once

#include "map/Fwd.h"
#include "map/resource/IMapResourceMgr.h"

#include <string>
#include <unordered_map>

namespace QEL::Map {

/// The files of one map, read ahead on the main thread for the loading thread, by exact asset path.
/// Filled on one thread, then only read.
class MapStreams
{
public:
    /// Throws `std::invalid_argument` for a path already added.
    void Add(const std::string& filePath, TextStream stream);
    /// None for a path that was not added.
    TextStream Get(const std::string& filePath) const;
    size_t size() const { return mStreams.size(); }

    /// The stream of the path when streams are given, else the asset read now through the map's asset door.
    static TextStream Open(const MapStreams* streams, const std::string& filePath);

private:
    std::unordered_map<std::string, TextStream> mStreams;
};

} // namespace QEL::Map
