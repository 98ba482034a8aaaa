#pragma once

#include "base/bytes/Bytes.h"
#include "base/text/FormatError.h"

/// The deflate algorithm in its three wrappings.
namespace base::Zlib {

enum class Wrapping
{
    Zlib,
    Gzip,
    None
};

Bytes Compress(ByteSpan data, Wrapping wrapping = Wrapping::Zlib);
/// Throws FormatError for data that is corrupt, cut short, or comes to more than `maxSize` bytes.
Bytes Decompress(ByteSpan data, Wrapping wrapping = Wrapping::Zlib, size_t maxSize = size_t{256} << 20);

} // namespace base::Zlib
