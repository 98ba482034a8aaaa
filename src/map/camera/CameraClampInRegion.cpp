#include "map/camera/CameraClampInRegion.h"

#include "core/log/D.h"
#include "map/core/MapStreams.h"
#include "map/utils/Readers.h"

namespace QEL::Map {

std::shared_ptr<CameraClampInRegion> CameraClampInRegion::Load(const std::string& dataPath, const MapStreams* streams)
{
    const TextStream stream = MapStreams::Open(streams, dataPath);
    if (!stream) {
        return nullptr;
    }
    try {
        ByteReader reader(*stream);
        reader.ReadInt32();
        auto clamp = std::make_shared<CameraClampInRegion>();
        clamp->mVertices = Utils::ReadVector3Array(reader);
        return clamp;
    } catch (const std::exception& error) {
        D::Error("the camera's look-at region {0} is damaged: {1}", dataPath, error.what());
        return nullptr;
    }
}

} // namespace QEL::Map
