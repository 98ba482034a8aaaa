#pragma once

#include "base/bytes/Bytes.h"
#include "publisher/Fwd.h"

namespace publisher {

/// The object stream of a list of assets.
Bytes WriteAssetList(const AssetList& items);

/// The same, compressed, as a whole file.
Bytes WriteVersionFile(const AssetList& items);

} // namespace publisher
