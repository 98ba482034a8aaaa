#include "base/crypto/AesCtrKernel.h"

#include <openssl/crypto.h>

#include <immintrin.h>

#include <atomic>
#include <cstring>
#include <limits>

// Only the functions below that carry the target attribute use the instructions; the rest of the build, and this
// file's other code, stay generic. Nothing looks a table up by a secret: the rounds are the processor's instructions,
// and the round constants of the key schedule are taken by the round's number.
namespace base::detail {
namespace {

using RoundKeys = AesRoundKeys;

constexpr size_t kBlock = 16;
constexpr size_t kBatchRegisters = 8;
constexpr size_t kBatch = 2 * kBlock * kBatchRegisters;

std::atomic<bool> g_KernelAllowed{true};

void WriteBigEndian(uint64_t value, uint8_t* bytes)
{
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

uint64_t ReadBigEndian(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

/// The key schedule of the standard, word by word, for every length of key. The substitution of a word comes from
/// the instruction that assists the schedule: with the word in its second and fourth lanes and a round constant of
/// 0, it gives the word substituted in its third lane, and rotated and substituted in its fourth.
[[gnu::target("aes,sse4.1")]] int ExpandKey(ByteSpan key, RoundKeys& roundKeys)
{
    static constexpr std::array<uint8_t, 10> kRoundConstants = {1, 2, 4, 8, 16, 32, 64, 128, 27, 54};
    const size_t keyWords = key.size() / 4;
    const size_t rounds = keyWords + 6;
    std::array<uint32_t, 4 * 15> words{};
    std::memcpy(words.data(), key.data(), key.size());
    for (size_t i = keyWords; i < 4 * (rounds + 1); ++i) {
        uint32_t word = words[i - 1];
        if (i % keyWords == 0) {
            const __m128i assisted = _mm_aeskeygenassist_si128(_mm_set1_epi32(static_cast<int>(word)), 0);
            word = static_cast<uint32_t>(_mm_extract_epi32(assisted, 3)) ^ kRoundConstants[i / keyWords - 1];
        } else if (keyWords > 6 && i % keyWords == 4) {
            const __m128i assisted = _mm_aeskeygenassist_si128(_mm_set1_epi32(static_cast<int>(word)), 0);
            word = static_cast<uint32_t>(_mm_extract_epi32(assisted, 2));
        }
        words[i] = words[i - keyWords] ^ word;
    }
    for (size_t round = 0; round <= rounds; ++round) {
        std::memcpy(roundKeys[round].data(), &words[4 * round], kBlock);
        std::memcpy(roundKeys[round].data() + kBlock, &words[4 * round], kBlock);
    }
    OPENSSL_cleanse(words.data(), sizeof(words));
    return static_cast<int>(rounds);
}

[[gnu::target("avx2")]] inline __m256i RoundKey(const RoundKeys& roundKeys, int round)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(roundKeys[static_cast<size_t>(round)].data()));
}

/// Encrypts the next `2 * Registers` counter blocks, from the counter given, and adds them to as many bytes of the
/// input, into the output (which may be the input).
template <size_t Registers>
[[gnu::target("aes,avx2,vaes")]] void RunBatch(const RoundKeys& roundKeys, int rounds, uint64_t high, uint64_t low,
                                               const uint8_t* input, uint8_t* output)
{
    // A counter of two 64-bit lanes, low first, turns big-endian with its 16 bytes reversed.
    const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, //
                                             15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    std::array<__m256i, Registers> blocks;
    if (low <= std::numeric_limits<uint64_t>::max() - (2 * Registers - 1)) {
        const __m256i first = _mm256_setr_epi64x(static_cast<long long>(low), static_cast<long long>(high),
                                                 static_cast<long long>(low + 1), static_cast<long long>(high));
        for (size_t j = 0; j < Registers; ++j) {
            const auto step = static_cast<long long>(2 * j);
            blocks[j] = _mm256_shuffle_epi8(_mm256_add_epi64(first, _mm256_setr_epi64x(step, 0, step, 0)), reverse);
        }
    } else {
        // The low half wraps within the batch and carries into the high one.
        alignas(32) std::array<uint8_t, 2 * kBlock * Registers> counters{};
        for (size_t i = 0; i < 2 * Registers; ++i) {
            const uint64_t blockLow = low + i;
            WriteBigEndian(blockLow < low ? high + 1 : high, &counters[kBlock * i]);
            WriteBigEndian(blockLow, &counters[kBlock * i + 8]);
        }
        for (size_t j = 0; j < Registers; ++j) {
            blocks[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(&counters[2 * kBlock * j]));
        }
    }

    const __m256i whitening = RoundKey(roundKeys, 0);
    for (size_t j = 0; j < Registers; ++j) {
        blocks[j] = _mm256_xor_si256(blocks[j], whitening);
    }
    for (int round = 1; round < rounds; ++round) {
        const __m256i key = RoundKey(roundKeys, round);
        for (size_t j = 0; j < Registers; ++j) {
            blocks[j] = _mm256_aesenc_epi128(blocks[j], key);
        }
    }
    const __m256i last = RoundKey(roundKeys, rounds);
    for (size_t j = 0; j < Registers; ++j) {
        const __m256i stream = _mm256_aesenclast_epi128(blocks[j], last);
        const __m256i data = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(input + 2 * kBlock * j));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(output + 2 * kBlock * j), _mm256_xor_si256(stream, data));
    }
}

/// The last blocks of a call, fewer than a batch, through a batch of their own in a buffer whose bytes beyond the data
/// are zero, so that the batch leaves there the key stream of the block that the call ends in; that block goes to the
/// pad, where there is one. The buffer is only as large as the batch.
template <size_t Registers>
[[gnu::target("aes,avx2,vaes")]] void RunTail(const RoundKeys& roundKeys, int rounds, uint64_t high, uint64_t low,
                                              const uint8_t* input, uint8_t* output, size_t size, uint8_t* pad)
{
    alignas(32) std::array<uint8_t, 2 * kBlock * Registers> buffer{};
    std::memcpy(buffer.data(), input, size);
    RunBatch<Registers>(roundKeys, rounds, high, low, buffer.data(), buffer.data());
    std::memcpy(output, buffer.data(), size);
    if (pad) {
        std::memcpy(pad, &buffer[(size - 1) / kBlock * kBlock], kBlock);
    }
    // The buffer holds key stream, and the data in the clear: neither may stay behind on the stack.
    OPENSSL_cleanse(buffer.data(), buffer.size());
}

} // namespace

bool AesCtrKernel::Supported()
{
    static const bool supported =
        __builtin_cpu_supports("aes") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vaes");
    return supported;
}

AesCtrKernel::AesCtrKernel(ByteSpan key, ByteSpan counter)
    : m_Rounds(ExpandKey(key, m_RoundKeys)),
      m_CounterHigh(ReadBigEndian(counter.data())),
      m_CounterLow(ReadBigEndian(counter.data() + 8))
{}

AesCtrKernel::~AesCtrKernel()
{
    OPENSSL_cleanse(m_RoundKeys.data(), sizeof(m_RoundKeys));
    OPENSSL_cleanse(m_Pad.data(), sizeof(m_Pad));
}

[[gnu::target("aes,avx2,vaes")]] void AesCtrKernel::Transform(ByteSpan data, uint8_t* output)
{
    const uint8_t* input = data.data();
    size_t left = data.size();
    const auto advance = [this](uint64_t blocks) {
        m_CounterLow += blocks;
        m_CounterHigh += m_CounterLow < blocks ? 1 : 0;
    };

    // The rest of the block that the last call ended in.
    for (; left > 0 && m_PadUsed < kBlock; --left) {
        *output++ = *input++ ^ m_Pad[m_PadUsed++];
    }
    for (; left >= kBatch; left -= kBatch) {
        RunBatch<kBatchRegisters>(m_RoundKeys, m_Rounds, m_CounterHigh, m_CounterLow, input, output);
        advance(kBatch / kBlock);
        input += kBatch;
        output += kBatch;
    }
    if (left == 0) {
        return;
    }

    const size_t blocks = (left + kBlock - 1) / kBlock;
    const size_t used = left % kBlock;
    uint8_t* const pad = used != 0 ? m_Pad.data() : nullptr;
    if (blocks <= 2) {
        RunTail<1>(m_RoundKeys, m_Rounds, m_CounterHigh, m_CounterLow, input, output, left, pad);
    } else if (blocks <= 4) {
        RunTail<2>(m_RoundKeys, m_Rounds, m_CounterHigh, m_CounterLow, input, output, left, pad);
    } else if (blocks <= 8) {
        RunTail<4>(m_RoundKeys, m_Rounds, m_CounterHigh, m_CounterLow, input, output, left, pad);
    } else {
        RunTail<8>(m_RoundKeys, m_Rounds, m_CounterHigh, m_CounterLow, input, output, left, pad);
    }
    advance(blocks);
    if (pad) {
        m_PadUsed = used;
    }
}

bool AllowAesCtrKernel(bool allowed)
{
    return g_KernelAllowed.exchange(allowed);
}

bool AesCtrKernelAllowed()
{
    return g_KernelAllowed.load(std::memory_order_relaxed);
}

} // namespace base::detail
