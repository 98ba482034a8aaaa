/*
 * Turns an asset's location type into the path of its file.
 */
#include "assets/table/Asset.h"

#include "assets/AssetSystemConfig.h"
#include "assets/R.h"
#include "base/files/Path.h"
#include "engine/platform/Folders.h"

namespace QEL::AssetSystem {

std::string Asset::GetFilePath() const
{
    switch (LocationType) {
    case AssetLocationType::Streaming:
        return Path::Combine(Folders::ReadOnly(), FileName);
    case AssetLocationType::Cache:
        return Path::Combine(R::Cfg().Patch.CacheFileDB, FileName);
    case AssetLocationType::EditorFile:
        break;
    }
    // EditorFile, and any value outside the cases, gives the name as it stands, with no folder
    // added.
    return FileName;
}

} // namespace QEL::AssetSystem
