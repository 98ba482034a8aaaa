/*
 * Holds a map's read-ahead streams in a hash map and gives callers one entry point, Open, that
 * works with or without such a store.
 */
#include "map/core/MapStreams.h"

#include "map/resource/MapModuleResourceMgr.h"

#include <stdexcept>

namespace QEL::Map {

void MapStreams::Add(const std::string& filePath, TextStream stream)
{
    if (!mStreams.emplace(filePath, std::move(stream)).second) {
        throw std::invalid_argument("the map's file list names " + filePath + " twice");
    }
}

TextStream MapStreams::Get(const std::string& filePath) const
{
    const auto found = mStreams.find(filePath);
    return found == mStreams.end() ? nullptr : found->second;
}

TextStream MapStreams::Open(const MapStreams* streams, const std::string& filePath)
{
    // A given store is the sole source: a path it lacks yields null, with no late load on the
    // calling thread.
    return streams ? streams->Get(filePath) : MapModuleResourceMgr::LoadTextStream(filePath, true);
}

} // namespace QEL::Map
