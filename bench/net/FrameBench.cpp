#include "net/codec/FrameReader.h"
#include "net/codec/QELPack.h"
#include "support/Ratio.h"

#include <openssl/evp.h>

#include <cstring>

namespace QEL {
namespace {

constexpr size_t kFrameSize = 4096;
constexpr size_t kFrameCount = 64;

const Bytes kKey(16, 7);

/// One pass over the stream, apart so that a profiler can count it alone (`--toggle-collect='*ReceiveStream*'`). The
/// copy into the window stands for the system's read, which copies as `memcpy` does rather than as a loop that the
/// compiler writes for a range.
[[gnu::noinline]] void ReceiveStream(FrameReader& reader, ByteSpan stream)
{
    for (ByteSpan left = stream; !left.empty();) {
        const size_t count = std::min(left.size(), reader.Window().size());
        std::memcpy(reader.Window().data(), left.data(), count);
        reader.Commit(count);
        left = left.subspan(count);
        while (std::optional<PooledMemoryStream> payload = reader.Next()) {
            benchmark::DoNotOptimize(payload);
        }
    }
}

void ReceiveFrames(benchmark::State& state)
{
    const QELPack pack;
    AesEncryptor encryptor(kKey, kKey);
    PooledMemoryStream stream;
    for (size_t frame = 0; frame < kFrameCount; ++frame) {
        pack.Encode(Bytes(kFrameSize, 1), stream, encryptor, 0);
    }

    FrameReader reader(pack, kKey);
    for (auto _ : state) {
        ReceiveStream(reader, stream.Data());
    }
}

void DecryptOnly(benchmark::State& state)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    EVP_DecryptInit_ex(cipher.get(), EVP_aes_128_ctr(), nullptr, kKey.data(), kKey.data());
    const Bytes input(kFrameSize * kFrameCount, 1);
    Bytes output(input.size());
    for (auto _ : state) {
        int count = 0;
        EVP_DecryptUpdate(cipher.get(), output.data(), &count, input.data(), static_cast<int>(input.size()));
        benchmark::DoNotOptimize(output.data());
    }
}

const bench::Ratio kFrameReceive("frame_receive", ReceiveFrames, DecryptOnly, 1.2);

} // namespace
} // namespace QEL
