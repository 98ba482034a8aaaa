#pragma once

#include "base/bytes/ByteWriter.h"

#include <cstddef>
#include <string_view>

// The encodings that the map's files share, as the map's readers take them back.

namespace mapgen {

/// A count of elements, before the elements: a 32-bit number.
void WriteCount(base::ByteWriter& writer, size_t count);
/// A text after its length in bytes, which is a count.
void WriteMapString(base::ByteWriter& writer, std::string_view text);

} // namespace mapgen
