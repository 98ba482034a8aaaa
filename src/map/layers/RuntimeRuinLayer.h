#pragma once

#include "base/math/Color.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class MapStreams;

/// The ruins of a map by name, from its ruin file. Read once while the map loads, on either thread; then main thread.
class RuntimeRuinLayer
{
public:
    struct RuntimeRuinTemplate
    {
        std::string prefabPath;
        std::string objectType;
        Color color;
    };

    struct RuntimeRuinData
    {
        std::string name;
        std::shared_ptr<const RuntimeRuinTemplate> ruinTemplate;
        Vector3 position;
        Quaternion rotation = Quaternion::Identity;
        Vector3 scale = Vector3::One;
        int32_t customID = 0;
    };

    /// From the streams when given, else through the map's asset door. No file leaves the table empty; a damaged
    /// one is logged and leaves it empty too.
    RuntimeRuinLayer(const std::string& filePath, const MapStreams* streams);

    const RuntimeRuinData* GetRuinData(const std::string& name) const;
    /// Logs "ruin not found: " + name and gives the zero vector for a name without a ruin.
    Vector3 GetRuinPosition(const std::string& name) const;
    size_t ruinCount() const { return mRuins.size(); }

private:
    std::unordered_map<std::string, RuntimeRuinData> mRuins;
    std::vector<std::shared_ptr<const RuntimeRuinTemplate>> mRuinTemplates;
};

} // namespace QEL::Map
