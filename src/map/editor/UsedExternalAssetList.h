#pragma once

#include "engine/assets/Asset.h"
#include "map/Fwd.h"

#include <string>
#include <vector>

namespace QEL::Map {

/// The files outside the map's folders that a map's assets use, and the folders to leave out when they are gathered.
class UsedExternalAssetList final : public Asset
{
public:
    std::vector<std::string> fileLists;
    std::vector<std::string> excludedFolders;
};

} // namespace QEL::Map
