#pragma once

#include <cstdint>
#include <string>

namespace QEL::AssetSystem {

/// One file to download.
struct FileInfo
{
    std::string Name; ///< In the version's folder on the content server.
    std::string Hash; ///< Its MD5, which is also its name in the cache.
    int32_t Size = 0;
};

} // namespace QEL::AssetSystem
