// The frame reader against the same copy of each read and the same decryption with the cipher that it uses itself, and
// that cipher's counter mode against the cipher library's.

#include "net/codec/FrameReader.h"
#include "net/codec/QELPack.h"
#include "support/Ratio.h"

#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <vector>

namespace QEL {
namespace {

constexpr size_t kFrameSize = 4096;
constexpr size_t kFrameCount = 64;
constexpr size_t kStreamSize = kFrameSize * kFrameCount;

const Bytes kKey(16, 7);

Bytes RandomBytes(size_t size)
{
    std::mt19937 random(51);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

/// What the frames carry, one after the other.
const Bytes& Plain()
{
    static const Bytes plain = RandomBytes(kStreamSize);
    return plain;
}

/// The frames as the wire carries them, each behind its length, and their bytes alone, as one cipher stream.
struct Wire
{
    PooledMemoryStream Frames;
    Bytes Cipher;

    Wire()
    {
        const QELPack pack;
        AesEncryptor encryptor(kKey, kKey);
        for (size_t frame = 0; frame < kFrameCount; ++frame) {
            pack.Encode(ByteSpan(Plain()).subspan(frame * kFrameSize, kFrameSize), Frames, encryptor, 0);
        }
        Cipher = AesEncryptor(kKey, kKey).Transform(Plain());
    }
};

const Wire& TheWire()
{
    static const Wire wire;
    return wire;
}

/// One pass over the stream, apart so that a profiler can count it alone (`--toggle-collect='*ReceiveStream*'`). The
/// copy into the window stands for the system's read, which copies as `memcpy` does rather than as a loop that the
/// compiler writes for a range. Gives the bytes of the payloads, which the caller may keep.
template <typename Payload>
[[gnu::noinline]] void ReceiveStream(FrameReader& reader, ByteSpan stream, Payload&& payloadArrived)
{
    for (ByteSpan left = stream; !left.empty();) {
        const size_t count = std::min(left.size(), reader.Window().size());
        std::memcpy(reader.Window().data(), left.data(), count);
        reader.Commit(count);
        left = left.subspan(count);
        while (std::optional<PooledMemoryStream> payload = reader.Next()) {
            payloadArrived(*payload);
        }
    }
}

void ReceiveFrames(benchmark::State& state)
{
    const QELPack pack;
    const Wire& wire = TheWire();
    FrameReader reader(pack, kKey);

    // The same work as the yardstick's: every frame arrives, and its payload is the plain text.
    Bytes received;
    ReceiveStream(reader, wire.Frames.Data(), [&](const PooledMemoryStream& payload) {
        received.insert(received.end(), payload.Data().begin(), payload.Data().end());
    });
    if (received != Plain()) {
        state.SkipWithError("the reader did not give the frames' payloads");
        return;
    }

    // The stream's counter runs on, so the later passes' payloads are not the plain text; but every frame must still
    // come whole, as one that did not would make its pass cheaper.
    for (auto _ : state) {
        size_t bytes = 0;
        ReceiveStream(reader, wire.Frames.Data(), [&bytes](const PooledMemoryStream& payload) {
            bytes += payload.Data().size();
            benchmark::DoNotOptimize(payload.Data().data());
        });
        if (bytes != kStreamSize) {
            state.SkipWithError("the reader did not give every frame");
            break;
        }
    }
}

/// A read of the stream, as the reader takes it: where its bytes lie in the stream, and the frames' bytes in it, each a
/// frame or the part of one that the read holds, by their place in the read and in the stream's payloads.
struct Read
{
    struct Piece
    {
        size_t At = 0;
        size_t Size = 0;
        size_t Out = 0;
    };

    size_t At = 0;
    size_t Size = 0;
    std::vector<Piece> Pieces;
};

/// The reads that `ReceiveStream` makes of the wire: as many bytes as the reader's window takes each time, with the
/// frames' bytes that each one holds.
std::vector<Read> ReadsOfTheWire()
{
    const QELPack pack;
    const ByteSpan stream = TheWire().Frames.Data();
    FrameReader reader(pack, kKey);
    std::vector<Read> reads;
    size_t frameLeft = 0; // the frame's bytes still to come
    size_t lengthHave = 0;
    size_t out = 0;
    for (size_t at = 0; at < stream.size();) {
        Read read{.At = at, .Size = std::min(stream.size() - at, reader.Window().size())};
        std::memcpy(reader.Window().data(), stream.data() + at, read.Size);
        reader.Commit(read.Size);
        while (reader.Next()) {
        }
        for (size_t in = 0; in < read.Size;) {
            if (frameLeft == 0) {
                const size_t take = std::min(NetHelper::kLengthSize - lengthHave, read.Size - in);
                lengthHave += take;
                in += take;
                if (lengthHave == NetHelper::kLengthSize) {
                    lengthHave = 0;
                    frameLeft = NetHelper::ToUInt32(stream.subspan(at + in - NetHelper::kLengthSize));
                }
                continue;
            }
            const size_t take = std::min(frameLeft, read.Size - in);
            read.Pieces.push_back({.At = in, .Size = take, .Out = out});
            in += take;
            out += take;
            frameLeft -= take;
        }
        at += read.Size;
        reads.push_back(std::move(read));
    }
    return reads;
}

/// Times `pass`, once what the cipher wrote into `output` before is the plain text; the benchmark fails otherwise.
template <class Pass>
void TimePasses(benchmark::State& state, const Bytes& output, Pass pass)
{
    if (output != Plain()) {
        state.SkipWithError("the cipher did not give the plain text");
        return;
    }
    for (auto _ : state) {
        pass();
        benchmark::DoNotOptimize(output.data());
    }
}

/// The floor of the reader's work, with nothing of the reader's own: each of the same reads copied into a window of
/// the reader's size as `ReceiveStream` copies it, then the frames' bytes in that window decrypted with the reader's
/// cipher, a call for each frame or part of a frame, into one buffer of the payloads.
void CopyAndDecryptEachRead(benchmark::State& state)
{
    const std::vector<Read> reads = ReadsOfTheWire();
    const ByteSpan stream = TheWire().Frames.Data();
    size_t largest = 0;
    for (const Read& read : reads) {
        largest = std::max(largest, read.Size);
    }
    Bytes window(largest);
    Bytes output(kStreamSize);
    AesDecryptor decryptor(kKey, kKey);
    const auto pass = [&] {
        for (const Read& read : reads) {
            std::memcpy(window.data(), stream.data() + read.At, read.Size);
            for (const Read::Piece& piece : read.Pieces) {
                decryptor.Transform(ByteSpan(window).subspan(piece.At, piece.Size),
                                    std::span(output).subspan(piece.Out, piece.Size));
            }
        }
    };
    pass();
    TimePasses(state, output, pass);
}

/// Each side runs the same 256 KiB through its counter mode twice: in one call, and in calls of 4 KiB.
constexpr size_t kSmallCall = 4096;

void CipherOfOurOwn(benchmark::State& state)
{
    const Bytes& input = TheWire().Cipher;
    Bytes output(input.size());
    base::AesCtr stream(kKey, kKey);
    const auto pass = [&] {
        stream.Transform(input, output);
        for (size_t at = 0; at < input.size(); at += kSmallCall) {
            stream.Transform(ByteSpan(input).subspan(at, kSmallCall), std::span(output).subspan(at, kSmallCall));
        }
    };
    // The stream runs on: the first pass decrypts the wire's bytes with it, in both calls' sizes.
    stream.Transform(input, output);
    TimePasses(state, output, pass);
}

void CipherLibrary(benchmark::State& state)
{
    const Bytes& input = TheWire().Cipher;
    Bytes output(input.size());
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(cipher.get(), EVP_aes_128_ctr(), nullptr, kKey.data(), kKey.data());
    // Whether the call transformed all that it was given.
    const auto update = [&](size_t at, size_t size) {
        int count = 0;
        const int done =
            EVP_EncryptUpdate(cipher.get(), output.data() + at, &count, input.data() + at, static_cast<int>(size));
        return done == 1 && count == static_cast<int>(size);
    };
    if (!update(0, input.size()) || output != Plain()) {
        state.SkipWithError("the library did not give the plain text");
        return;
    }
    for (auto _ : state) {
        bool whole = update(0, input.size());
        for (size_t at = 0; at < input.size(); at += kSmallCall) {
            whole &= update(at, kSmallCall);
        }
        if (!whole) {
            state.SkipWithError("the library failed a call");
            break;
        }
        benchmark::DoNotOptimize(output.data());
    }
}

const bench::Ratio kFrameReceive("frame_receive", ReceiveFrames, CopyAndDecryptEachRead, 1.25);
const bench::Ratio kCipherCtr("cipher_ctr", CipherOfOurOwn, CipherLibrary, 0.7);

} // namespace
} // namespace QEL
