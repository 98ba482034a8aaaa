/*
 * Compares AesCtr with OpenSSL's counter mode, once with the project's own kernel allowed and once
 * without. Random keys and data meet counters chosen to overflow early, first in single calls of
 * many lengths and then in random splits of one long stream. The generator has a fixed seed, so a
 * failure can be repeated. The kernel switch outlives a single test, which is why the fixture puts
 * it back.
 */
#include "base/bytes/Encoding.h"
#include "base/crypto/Aes.h"
#include "base/crypto/AesCtrKernel.h"

#include <openssl/evp.h>

#include <gmock/gmock.h>

#include <limits>
#include <memory>
#include <random>

namespace base {
namespace {

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

/// The whole stream at once, from the cipher library's own counter mode.
Bytes Expected(ByteSpan key, ByteSpan counter, ByteSpan data)
{
    // Sizes other than 16 and 24 are taken as 32, so callers must pass a valid key. OpenSSL gets
    // the counter as a bare pointer and reads 16 bytes from it.
    const EVP_CIPHER* algorithm = key.size() == 16   ? EVP_aes_128_ctr()
                                  : key.size() == 24 ? EVP_aes_192_ctr()
                                                     : EVP_aes_256_ctr();
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_EncryptInit_ex(context.get(), algorithm, nullptr, key.data(), counter.data()), 1);
    Bytes output(data.size());
    int count = 0;
    // Empty data skips the call and leaves count at zero. Counter mode adds no padding, so one
    // update yields the whole output and no final call is needed.
    EXPECT_TRUE(data.empty() ||
                EVP_EncryptUpdate(context.get(), output.data(), &count, data.data(), static_cast<int>(data.size())));
    EXPECT_EQ(static_cast<size_t>(count), data.size());
    return output;
}

Bytes Counter(uint64_t high, uint64_t low)
{
    Bytes counter(16);
    for (size_t i = 0; i < 8; ++i) {
        // Both halves are written high byte first, the order in which counter mode increments the
        // block: i = 0 shifts by 56 and takes the top byte.
        counter[i] = static_cast<uint8_t>(high >> (56 - 8 * i));
        counter[8 + i] = static_cast<uint8_t>(low >> (56 - 8 * i));
    }
    return counter;
}

Bytes RandomBytes(std::mt19937& random, size_t size)
{
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

/// Counters that carry within the first batches of blocks: out of the low half, and out of all 128 bits.
std::vector<Bytes> Counters(std::mt19937& random)
{
    std::vector<Bytes> counters = {RandomBytes(random, 16), Counter(0, 0)};
    // The number is how many blocks follow the first before the carry. With 15, blocks 0 to 15 use
    // up the low half and block 16 is the first with a carried high half, or with a counter of
    // zero when both halves were full.
    for (const uint64_t below : {0, 1, 7, 15, 16, 17, 31, 200}) {
        counters.push_back(Counter(0x0102030405060708, kMax - below));
        counters.push_back(Counter(kMax, kMax - below));
    }
    return counters;
}

/// Runs each test on the kernel of our own and on the cipher library's counter mode.
class AesCtrPaths : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam() && !detail::AesCtrKernel::Supported()) {
            // Skips before the switch is touched; TearDown still runs and then sets the initial
            // value true.
            GTEST_SKIP() << "this processor lacks the kernel's instructions";
        }
        // Returns the previous setting, which TearDown restores for the tests that follow.
        m_WasAllowed = detail::AllowAesCtrKernel(GetParam());
    }

    void TearDown() override { detail::AllowAesCtrKernel(m_WasAllowed); }

    // The fixture is built anew for each test, so each one starts from the same sequence whichever
    // others run.
    std::mt19937 Random{20261230};

private:
    bool m_WasAllowed = true;
};

TEST_P(AesCtrPaths, OneCallGivesTheLibrarysStreamForEveryKeyCounterAndLength)
{
    for (const size_t keySize : {16, 24, 32}) {
        const Bytes key = RandomBytes(Random, keySize);
        for (const Bytes& counter : Counters(Random)) {
            // Lengths sit on and around multiples of the 16-byte block and of larger batches. For
            // instance, 4096 + 37 leaves two whole blocks and five bytes after the last multiple
            // of 256.
            for (const size_t length :
                 {0,   1,   15,  16,  17,  31,        32,  33,        63,        64,         65,           100,
                  128, 129, 255, 256, 257, 256 + 127, 511, 4096 + 37, 4096 + 65, 4096 + 128, 7 * 256 + 149}) {
                const Bytes data = RandomBytes(Random, length);
                // A new AesCtr is needed for each length, because Transform moves the stream
                // forward.
                EXPECT_EQ(AesCtr(key, counter).Transform(data), Expected(key, counter, data))
                    << "key of " << keySize << " bytes, counter " << ToHex(counter) << ", " << length << " bytes";
            }
        }
    }
}

TEST_P(AesCtrPaths, AnySplitIntoCallsGivesTheSameStream)
{
    constexpr size_t kLength = 24'000;
    for (const size_t keySize : {16, 24, 32}) {
        const Bytes key = RandomBytes(Random, keySize);
        for (const Bytes& counter : Counters(Random)) {
            const Bytes data = RandomBytes(Random, kLength);
            const Bytes expected = Expected(key, counter, data);
            for (int split = 0; split < 3; ++split) {
                AesCtr stream(key, counter);
                // The filler makes bytes that no call has written show up in the comparison.
                Bytes output(kLength, 0xAA);
                std::string calls;
                for (size_t done = 0; done < kLength;) {
                    // Mostly calls that end inside a block, now and then one with a tail of several blocks or a
                    // long one.
                    const size_t most = Random() % 8 == 0 ? 3000 : Random() % 4 == 0 ? 200 : 40;
                    // May be zero, so empty calls are covered too and must not move the stream.
                    // The minimum keeps the last call within the data.
                    const size_t size = std::min<size_t>(Random() % (most + 1), kLength - done);
                    calls += std::to_string(size) + " ";
                    const ByteSpan part = ByteSpan(data).subspan(done, size);
                    if (Random() % 3 == 0) {
                        // In place, as a caller may decrypt a buffer into itself.
                        std::copy(part.begin(), part.end(), output.begin() + static_cast<ptrdiff_t>(done));
                        stream.Transform(ByteSpan(output).subspan(done, size), std::span(output).subspan(done, size));
                    } else if (Random() % 2 == 0) {
                        const Bytes transformed = stream.Transform(part);
                        std::copy(transformed.begin(), transformed.end(),
                                  output.begin() + static_cast<ptrdiff_t>(done));
                    } else {
                        // The output span reaches to the end of the buffer here: it may be longer
                        // than the input, but not shorter.
                        stream.Transform(part, std::span(output).subspan(done));
                    }
                    done += size;
                }
                const auto differs = std::mismatch(output.begin(), output.end(), expected.begin()).first;
                // Stops at the first failure and prints the call sizes, from which the split can
                // be rebuilt.
                ASSERT_EQ(differs, output.end()) << "the first difference at " << differs - output.begin()
                                                 << ", counter " << ToHex(counter) << ", calls " << calls;
            }
        }
    }
}

TEST_P(AesCtrPaths, RefusesBadSizes)
{
    const Bytes key(16, 1);
    for (const size_t keySize : {0, 5, 15, 17, 31, 33}) {
        // The 16-byte key doubles as a valid counter, so the key size alone is at fault.
        EXPECT_THROW(AesCtr(Bytes(keySize), key), CryptoError) << keySize;
    }
    for (const size_t counterSize : {0, 8, 15, 17, 32}) {
        EXPECT_THROW(AesCtr(key, Bytes(counterSize)), CryptoError) << counterSize;
    }
    EXPECT_THAT(
        [&] { AesCtr(key, Bytes(15)); },
        testing::ThrowsMessage<CryptoError>("Counter size must be same as block size (actual: 15, expected: 16)"));
    AesCtr stream(key, key);
    Bytes output(3);
    // Four bytes do not fit into an output of three.
    EXPECT_THROW(stream.Transform(Bytes(4), output), CryptoError);
    // A refused call leaves the stream where it was.
    stream.Transform(Bytes(3), output);
    // The input is all zeros, so the output is the key stream itself. It matches the stream's very
    // first bytes only if the refused call used none of them.
    EXPECT_EQ(output, Expected(key, key, Bytes(3)));
}

// The names replace the bare parameter index in test reports, so a failure tells which path it
// came from.
INSTANTIATE_TEST_SUITE_P(Aes, AesCtrPaths, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OwnKernel" : "Library"; });

} // namespace
} // namespace base
