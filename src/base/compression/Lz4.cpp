/*
 * Packs and unpacks bytes with LZ4, as bare blocks, as blocks behind a size, or as frames. Zip()
 * and UnZip() only add and read the size around the block functions, while a frame is unpacked
 * piece by piece, since its size is not known beforehand.
 */
#include "base/compression/Lz4.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"

#include <lz4.h>
#include <lz4frame.h>

#include <memory>

namespace base::Lz4 {
namespace {

/// No block expands by more than this.
constexpr size_t kMaxRatio = 255;

char* CharsOf(Bytes& bytes)
{
    return reinterpret_cast<char*>(bytes.data());
}

void Require(bool sound)
{
    if (!sound) {
        throw FormatError("The LZ4 data is corrupt or too large.");
    }
}

} // namespace

Bytes CompressBlock(ByteSpan data)
{
    Require(data.size() <= LZ4_MAX_INPUT_SIZE);
    const int size = static_cast<int>(data.size());
    // The bound covers data that does not shrink, so the compressor cannot run out of room.
    const int capacity = LZ4_compressBound(size);
    Bytes block(static_cast<size_t>(capacity));
    block.resize(static_cast<size_t>(LZ4_compress_default(AsText(data).data(), CharsOf(block), size, capacity)));
    return block;
}

Bytes DecompressBlock(ByteSpan block, size_t size)
{
    constexpr const char* kFault = "LZ4 block is corrupted, or invalid length has been given.";
    // A block of 10 bytes can yield at most 2550, so a size of 2551 is refused.
    if (block.size() > LZ4_MAX_INPUT_SIZE || size > LZ4_MAX_INPUT_SIZE || size > block.size() * kMaxRatio) {
        throw FormatError(kFault);
    }
    Bytes data(size);
    const int expected = static_cast<int>(size);
    // A negative result is an error and a smaller one means a short block; both differ from the
    // expected size.
    if (LZ4_decompress_safe(AsText(block).data(), CharsOf(data), static_cast<int>(block.size()), expected) !=
        expected) {
        throw FormatError(kFault);
    }
    return data;
}

Bytes Zip(ByteSpan data)
{
    ByteWriter packed;
    // Sizes that this cast would cut never leave the function, as CompressBlock() throws for them.
    packed.WriteBigEndian(static_cast<uint32_t>(data.size()));
    packed.WriteBytes(CompressBlock(data));
    return packed.Take();
}

Bytes UnZip(ByteSpan packed)
{
    Require(packed.size() >= sizeof(uint32_t));
    return DecompressBlock(packed.subspan(sizeof(uint32_t)), ByteReader(packed).ReadBigEndian<uint32_t>());
}

Bytes CompressFrame(ByteSpan data)
{
    Bytes frame(LZ4F_compressFrameBound(data.size(), nullptr));
    const size_t size = LZ4F_compressFrame(frame.data(), frame.size(), data.data(), data.size(), nullptr);
    Require(!LZ4F_isError(size));
    frame.resize(size);
    return frame;
}

Bytes DecompressFrame(ByteSpan frame, size_t maxSize)
{
    LZ4F_dctx* context = nullptr;
    Require(!LZ4F_isError(LZ4F_createDecompressionContext(&context, LZ4F_VERSION)));
    const std::unique_ptr<LZ4F_dctx, decltype(&LZ4F_freeDecompressionContext)> owner(context,
                                                                                     LZ4F_freeDecompressionContext);
    Bytes data;
    Bytes buffer(size_t{64} << 10);
    size_t stillWanted = 1;
    while (stillWanted > 0) {
        size_t written = buffer.size();
        size_t read = frame.size();
        // Both counts go in as the space or input available and come out as what was used; the
        // result is zero once the frame is complete.
        stillWanted = LZ4F_decompress(context, buffer.data(), &written, frame.data(), &read, nullptr);
        // A frame that is cut short makes no more progress, and would otherwise keep the loop
        // running for ever.
        Require(!LZ4F_isError(stillWanted) && read + written > 0 && data.size() + written <= maxSize);
        data.insert(data.end(), buffer.data(), buffer.data() + written);
        frame = frame.subspan(read);
    }
    return data;
}

} // namespace base::Lz4
