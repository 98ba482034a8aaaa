#pragma once

#include "base/bytes/Bytes.h"
#include "base/text/FormatError.h"

/// LZ4. Corrupt data throws FormatError.
namespace base::Lz4 {

/// A bare block, which does not record its size.
Bytes CompressBlock(ByteSpan data);
/// The block must come to exactly `size` bytes. A size that it could never reach is refused before allocating.
Bytes DecompressBlock(ByteSpan block, size_t size);

/// A block after its uncompressed size, as four big-endian bytes.
Bytes Zip(ByteSpan data);
Bytes UnZip(ByteSpan packed);

/// The self-describing frame format.
Bytes CompressFrame(ByteSpan data);
Bytes DecompressFrame(ByteSpan frame, size_t maxSize = size_t{256} << 20);

} // namespace base::Lz4
