#pragma once

#include "base/bytes/Bytes.h"
#include "base/json/Json.h"

namespace base {

/// A BSON document as an object. Throws FormatError, also for a value that JSON has no type for.
Json ParseBson(ByteSpan document);

} // namespace base
