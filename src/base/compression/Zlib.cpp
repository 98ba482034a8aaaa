/*
 * Compresses and decompresses bytes held in memory with zlib. Both directions set up a stream and
 * a closer for it, then let Run() supply the whole input and call the given step until the stream
 * ends or stops making progress.
 */
#include "base/compression/Zlib.h"

#define ZLIB_CONST
#include <zlib.h>

#include <memory>
#include <utility>

namespace base::Zlib {
namespace {

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

constexpr int kMemoryLevel = 8;

/// The library takes the wrapping from the way in which the window size is given.
int WindowBitsOf(Wrapping wrapping)
{
    // With MAX_WBITS at 15 this gives 31 for gzip, -15 for bare deflate data and 15 for zlib.
    switch (wrapping) {
    case Wrapping::Gzip:
        return MAX_WBITS + 16;
    case Wrapping::None:
        return -MAX_WBITS;
    case Wrapping::Zlib:
        break;
    }
    return MAX_WBITS;
}

void Require(bool sound)
{
    if (!sound) {
        throw FormatError("The compressed data is corrupt or too large.");
    }
}

template <class Step>
Bytes Run(z_stream& stream, ByteSpan input, size_t maxSize, Step step)
{
    Require(std::in_range<uInt>(input.size()));
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    Bytes output;
    Bytes buffer(size_t{32} << 10);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = step();
        // The step has moved next_out past the bytes that it wrote.
        output.insert(output.end(), buffer.data(), stream.next_out);
        Require(output.size() <= maxSize);
    }
    // Input that is cut short ends the loop with Z_BUF_ERROR, and is refused here.
    Require(status == Z_STREAM_END);
    return output;
}

} // namespace

Bytes Compress(ByteSpan data, Wrapping wrapping)
{
    z_stream stream{};
    Require(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBitsOf(wrapping), kMemoryLevel,
                         Z_DEFAULT_STRATEGY) == Z_OK);
    // Made only after the set-up succeeded; it ends the stream also when Run() throws.
    const StreamCloser closer(&stream, deflateEnd);
    return Run(stream, data, SIZE_MAX, [&stream] { return deflate(&stream, Z_FINISH); });
}

Bytes Decompress(ByteSpan data, Wrapping wrapping, size_t maxSize)
{
    z_stream stream{};
    Require(inflateInit2(&stream, WindowBitsOf(wrapping)) == Z_OK);
    const StreamCloser closer(&stream, inflateEnd);
    return Run(stream, data, maxSize, [&stream] { return inflate(&stream, Z_NO_FLUSH); });
}

} // namespace base::Zlib
