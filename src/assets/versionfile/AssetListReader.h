#pragma once

#include "assets/versionfile/AssetItem.h"
#include "base/bytes/Bytes.h"

namespace QEL::AssetSystem {

/// Reads the unpacked payload of a version file. Throws `FormatError` for anything but a sound list of assets.
AssetList ReadAssetList(base::ByteSpan payload);

} // namespace QEL::AssetSystem
