#pragma once

#include "base/bytes/Bytes.h"
#include "publisher/Fwd.h"

namespace publisher {

/// The object stream of a list of assets.
Bytes WriteAssetList(const AssetList& items);

/// Compresses an object stream and puts its length before it, which makes it a version file.
Bytes PackVersionFile(ByteSpan payload);

inline Bytes WriteVersionFile(const AssetList& items)
{
    return PackVersionFile(WriteAssetList(items));
}

} // namespace publisher
