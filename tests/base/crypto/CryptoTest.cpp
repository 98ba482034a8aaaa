/*
 * Checks the hash, cipher, RSA and GUID helpers against known answers where an algorithm is
 * deterministic, and by round trips and refusals where its output is random. Most results are
 * compared as lower-case hex, so that a failure prints readable digits. Bad keys, bad lengths and
 * changed data are expected to surface as CryptoError.
 */
#include "base/bytes/Encoding.h"
#include "base/crypto/Aes.h"
#include "base/crypto/Hash.h"
#include "base/crypto/RsaKey.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace base {
namespace {

Bytes Hex(std::string_view digits)
{
    return TryFromHex(digits).value();
}

TEST(Hash, GivesThePublishedValues)
{
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(ToHex(Pbkdf2Sha1("password", AsBytes("salt"), 2, 20)), "ea600e44311f192490414fa62d3027f05da0c066");
    // The second argument carries the checksum so far, innermost call first: "12345", then an
    // empty span that must change nothing, then "6789". The result has to equal the CRC of
    // "123456789" in one piece.
    EXPECT_EQ(Crc32(AsBytes("6789"), Crc32({}, Crc32(AsBytes("12345")))), 0xCBF43926);

    const TemporaryFolder folder;
    File::WriteText(folder / "large", std::string(1'000'000, 'a'));
    EXPECT_EQ(Md5HexOfFile(folder / "large"), "7707d6ae4e027c70eea2a935c2296f21");
}

// The vectors are those of NIST SP 800-38A.
TEST(Aes, CounterStreamRunsOnAcrossCallsAndChainedBlocksArePadded)
{
    const Bytes key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    AesCtr stream(key, Hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"));
    // Five bytes stop inside the first 16-byte block, so the next call must use up the other 11
    // bytes of its key stream before the counter steps.
    EXPECT_EQ(ToHex(stream.Transform(ByteSpan(plain).first(5))), "874d6191b6");
    EXPECT_EQ(ToHex(stream.Transform(ByteSpan(plain).subspan(5))),
              "20e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff");

    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    const Bytes cipher = AesCbcEncrypt(key, iv, plain);
    EXPECT_THAT(ToHex(cipher), testing::StartsWith("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(AesCbcDecrypt(key, iv, cipher), plain);
    // Padding adds a whole block to 32 bytes, so the cipher has 48; 40 is no multiple of 16.
    EXPECT_THROW(AesCbcDecrypt(key, iv, ByteSpan(cipher).first(40)), CryptoError);
    EXPECT_THROW(AesCtr(Bytes(5), iv), CryptoError);
    EXPECT_THROW(AesCtr(key, Bytes(5)), CryptoError);
}

TEST(Aes, SealedDataShowsAnyChange)
{
    const Bytes key = SecureRandomBytes(32);
    const Bytes sealed = AesSeal(key, AsBytes("token"));
    EXPECT_EQ(AesOpen(key, sealed), ToBytes("token"));
    // Flips one bit in each byte in turn, so the parts beside the encrypted text have to be
    // authenticated too.
    for (size_t i = 0; i < sealed.size(); ++i) {
        Bytes changed = sealed;
        changed[i] ^= 1;
        EXPECT_THROW(AesOpen(key, changed), CryptoError) << i;
    }
}

TEST(Rsa, OnlyThePrivateKeyOpensWhatThePublicOneSealed)
{
    const RsaKey pair = RsaKey::Generate(1024);
    const RsaKey fromNumbers = RsaKey::FromModulus(pair.Modulus(), pair.Exponent());
    const Bytes cipher = fromNumbers.Encrypt(AsBytes("session key"));
    EXPECT_EQ(cipher.size(), 128U);
    EXPECT_EQ(RsaKey::FromPem(pair.PrivatePem()).Decrypt(cipher), ToBytes("session key"));
    EXPECT_THROW(RsaKey::FromPem(pair.PublicPem()).Decrypt(cipher), CryptoError);
    EXPECT_THROW(pair.Decrypt(cipher, RsaPadding::OaepSha256), CryptoError);
    // The default padding leaves fewer than 100 of the 128 bytes for data.
    EXPECT_THROW(pair.Encrypt(Bytes(100)), CryptoError);
    EXPECT_THROW(RsaKey::FromPem("no key"), CryptoError);
}

TEST(Guid, IsRandomAndWellFormed)
{
    EXPECT_THAT(NewGuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(NewGuid(), NewGuid());
}

} // namespace
} // namespace base
