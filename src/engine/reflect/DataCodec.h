#pragma once

#include "base/bytes/Bytes.h"
#include "engine/Fwd.h"
#include "engine/reflect/Data.h"

namespace engine {

/// Each value is its kind in one byte, then its content; counts and lengths are variable-length numbers.
Bytes EncodeData(const Data& data);

/// Throws `DataError` or `FormatError` for anything that `EncodeData` could not have written.
Data DecodeData(ByteSpan bytes);

} // namespace engine
