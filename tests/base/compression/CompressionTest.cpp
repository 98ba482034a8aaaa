/*
 * Sends a long repetitive text through zlib, LZ4 and zip and back, then repeats the reading with
 * damaged input. Cut data, a wrong size and a result above the caller's limit must all end in a
 * FormatError and not in partial output.
 */
#include "base/compression/Lz4.h"
#include "base/compression/Zip.h"
#include "base/compression/Zlib.h"
#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Strings.h"

#include <gmock/gmock.h>

namespace base {
namespace {

Bytes Sample()
{
    // 19 characters repeated 10,000 times make 190,000 bytes, far above the limit of 1000 used
    // below.
    return ToBytes(Repeat("the tide comes in, ", 10'000));
}

ByteSpan CutShort(const Bytes& bytes)
{
    // The result is a view, so the bytes passed in must outlive it, and there must be at least
    // three of them.
    return ByteSpan(bytes).first(bytes.size() - 3);
}

TEST(Compression, ZlibRefusesCutAndOversizedData)
{
    for (const Zlib::Wrapping wrapping : {Zlib::Wrapping::Zlib, Zlib::Wrapping::Gzip, Zlib::Wrapping::None}) {
        const Bytes packed = Zlib::Compress(Sample(), wrapping);
        EXPECT_EQ(Zlib::Decompress(packed, wrapping), Sample());
        EXPECT_EQ(Zlib::Decompress(Zlib::Compress({}, wrapping), wrapping), Bytes());
        EXPECT_THROW(Zlib::Decompress(CutShort(packed), wrapping), FormatError);
        EXPECT_THROW(Zlib::Decompress(packed, wrapping, 1000), FormatError);
    }
    // Even empty input yields a gzip header, whose first byte is 0x1F.
    EXPECT_EQ(Zlib::Compress({}, Zlib::Wrapping::Gzip).at(0), 0x1F);
}

TEST(Compression, Lz4RefusesCutAndOversizedData)
{
    const Bytes block = Lz4::CompressBlock(Sample());
    EXPECT_EQ(Lz4::DecompressBlock(block, Sample().size()), Sample());
    EXPECT_EQ(Lz4::DecompressBlock(Lz4::CompressBlock({}), 0), Bytes());
    // A block does not record its unpacked size, so the caller has to give it exactly; one byte
    // too many is refused.
    EXPECT_THROW(Lz4::DecompressBlock(block, Sample().size() + 1), FormatError);
    EXPECT_THROW(Lz4::DecompressBlock(block, SIZE_MAX), FormatError);

    const Bytes frame = Lz4::CompressFrame(Sample());
    EXPECT_EQ(Lz4::DecompressFrame(frame), Sample());
    EXPECT_THROW(Lz4::DecompressFrame(CutShort(frame)), FormatError);
    EXPECT_THROW(Lz4::DecompressFrame(frame, 1000), FormatError);
}

TEST(Compression, ZipKeepsItsEntriesAndNoticesDamage)
{
    const TemporaryFolder folder;
    const std::vector<Zip::Entry> entries = {{"logs/a.log", Sample()}, {"empty", {}}};
    // The folder "out" does not exist yet, so writing has to create it.
    Zip::Write(folder / "out/logs.zip", entries);
    EXPECT_EQ(Zip::Read(folder / "out/logs.zip"), entries);

    Bytes archive = File::ReadBytes(folder / "out/logs.zip");
    // Inverts a single byte, which reading must notice.
    archive.at(100) ^= 0xFF;
    File::WriteBytes(folder / "damaged.zip", archive);
    EXPECT_THROW(Zip::Read(folder / "damaged.zip"), FormatError);
}

} // namespace
} // namespace base
