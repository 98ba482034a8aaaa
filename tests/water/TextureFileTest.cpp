/*
 * Checks how the water's textures and records are written to disk and read back. A texture file is
 * a gzip of a payload: three 32-bit integers for format, width and height, then the pixels.
 * DecodeTexturePayload is tested directly on payloads built in memory, without a disk or frames.
 * The asynchronous reads need the engine's frames, so those tests use the WaterFile fixture and
 * wait for the task, which must still be open when the call returns. A failed read ends in a null
 * result, not an exception.
 */
#include "base/bytes/ByteWriter.h"
#include "base/compression/Zlib.h"
#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "engine/RegisterTypes.h"
#include "engine/assets/TextAsset.h"
#include "engine/loop/Time.h"
#include "engine/render/Texture2D.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/EngineTest.h"
#include "water/data/HV_Extensions.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <tuple>
#include <vector>

namespace HVN {
namespace {

// The number of pixel bytes is given apart from the size, so that a payload can contradict its own
// header. The filler 7 has no meaning.
base::Bytes Payload(std::int32_t format, std::int32_t width, std::int32_t height, std::size_t pixelBytes)
{
    base::ByteWriter writer;
    writer.WriteInt32(format);
    writer.WriteInt32(width);
    writer.WriteInt32(height);
    writer.WriteBytes(base::Bytes(pixelBytes, 7));
    return writer.Data();
}

/// The reads of the water's files, which end on the main thread in a later frame.
class WaterFile : public test::EngineTest
{};

TEST_F(WaterFile, ATextureReadsBackWhatItWroteInALaterFrame)
{
    const base::TemporaryFolder folder;
    auto texture = New<engine::Texture2D>(3, 2, engine::TextureFormat::RgbaFloat);
    // The pixel set is the last one, in the far corner of a texture that is not square, so swapped
    // sides or a wrong row length would show in the bytes.
    texture->SetPixel(2, 1, base::Color32(255, 0, 128, 255));
    const std::string path = folder.Root() + "/Maps/Flow";
    // The Maps folder does not exist yet, so saving has to create it. The path carries no
    // extension; the reader looks for it with .gz added.
    HV_Extensions::SaveTextureToFile(*texture, path);
    const engine::Task<Ptr<engine::Texture2D>> reading =
        HV_Extensions::ReadTextureFromFileAsync(path, engine::FilterMode::Point, engine::TextureWrap::Repeat);
    // The disk and the decompression are the thread pool's: the frame that asked goes on.
    EXPECT_FALSE(reading.IsCompleted());
    const auto read = Await(reading);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PixelFormat(), engine::TextureFormat::RgbaFloat);
    EXPECT_EQ(read->Width(), 3);
    EXPECT_TRUE(std::ranges::equal(read->Bytes(), texture->Bytes()));
    EXPECT_EQ(read->Wrap, engine::TextureWrap::Repeat);
}

TEST(TextureFile, RefusesPayloadsThatDoNotFitTheirHeader)
{
    // The header takes 12 bytes, so 11 cannot hold it. Format 4 has four bytes a pixel, so 2 by 2
    // needs exactly 16. With format 20, at 16 bytes a pixel, -2 * -2 gives the 64 bytes present,
    // so the sign of the sides has to be checked and not just their product. The last size needs
    // 2^60 * 16 = 2^64 bytes, which wraps to 0 in 64 bits.
    const std::vector<std::pair<const char*, base::Bytes>> payloads = {
        {"a header cut short", base::Bytes(11, 0)},
        {"an unknown format", Payload(99, 1, 1, 4)},
        {"one byte short", Payload(4, 2, 2, 15)},
        {"one byte over", Payload(4, 2, 2, 17)},
        {"a negative size whose product fits", Payload(20, -2, -2, 64)},
        {"a size whose bytes overflow", Payload(20, 1 << 30, 1 << 30, 16)},
    };
    for (const auto& [name, payload] : payloads) {
        std::string error;
        EXPECT_FALSE(HV_Extensions::DecodeTexturePayload(payload, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    // Format 1 has one byte a pixel, so 4 by 1 fits its four bytes: a decoder that refused
    // everything would fail here.
    EXPECT_TRUE(HV_Extensions::DecodeTexturePayload(Payload(1, 4, 1, 4), error));
}

/// A one-pixel payload of the format with these pixel bytes.
base::Bytes OnePixel(std::int32_t format, std::initializer_list<std::uint8_t> pixel)
{
    base::ByteWriter writer;
    writer.WriteInt32(format);
    writer.WriteInt32(1);
    writer.WriteInt32(1);
    writer.WriteBytes(base::Bytes(pixel));
    return writer.Data();
}

// Like OnePixel, but with channels given as floats, each stored as its four bytes in the machine's
// own order.
base::Bytes OneFloatPixel(std::int32_t format, std::initializer_list<float> channels)
{
    base::Bytes bytes;
    for (const float channel : channels) {
        const auto raw = std::bit_cast<std::array<std::uint8_t, 4>>(channel);
        bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    base::ByteWriter writer;
    writer.WriteInt32(format);
    writer.WriteInt32(1);
    writer.WriteInt32(1);
    writer.WriteBytes(bytes);
    return writer.Data();
}

// The shipped maps come in whatever format the tools stored them in: flow maps in half floats, depth in one float,
// masks in bytes of any order. Each is read into the engine's RGBA bytes or floats, a missing channel as 0, alpha 1.
TEST(TextureFile, EveryUncompressedFormatOfTheEngineIsReadIntoRgba)
{
    // The channels all have different values, so a swapped pair shows. In ARGB32 the alpha comes
    // first, so the bytes 40, 10, 20, 30 are read as red 10, green 20, blue 30 and alpha 40.
    const std::vector<std::tuple<const char*, base::Bytes, base::Color32>> bytes = {
        {"RGB24", OnePixel(3, {10, 20, 30}), {10, 20, 30, 255}},
        {"ARGB32", OnePixel(5, {40, 10, 20, 30}), {10, 20, 30, 40}},
        {"BGRA32", OnePixel(14, {30, 20, 10, 40}), {10, 20, 30, 40}},
        {"RG16", OnePixel(62, {10, 20}), {10, 20, 0, 255}},
        {"R8", OnePixel(63, {10}), {10, 0, 0, 255}},
    };
    for (const auto& [name, payload, pixel] : bytes) {
        std::string error;
        const auto texture = HV_Extensions::DecodeTexturePayload(payload, error);
        ASSERT_TRUE(texture) << name << ": " << error;
        EXPECT_EQ(texture->PixelFormat(), engine::TextureFormat::Rgba32) << name;
        EXPECT_EQ(texture->GetPixel(0, 0), pixel) << name;
    }
    // Halves are stored low byte first: 0x00, 0xc1 is 0xc100, with the sign set, an exponent of 16
    // - 15 = 1 and a fraction of 256 / 1024, thus -(1 + 0.25) * 2 = -2.5. R16 is a whole number
    // scaled to 0 to 1, so 65535 becomes 1.
    const std::vector<std::tuple<const char*, base::Bytes, std::array<float, 4>>> floats = {
        {"R16", OnePixel(9, {0xff, 0xff}), {1, 0, 0, 1}},
        {"RHalf", OnePixel(15, {0x00, 0xc1}), {-2.5f, 0, 0, 1}},
        {"RGHalf", OnePixel(16, {0x00, 0x38, 0x00, 0xc1}), {0.5f, -2.5f, 0, 1}},
        // One, the least subnormal, the greatest finite half and minus one.
        {"RGBAHalf", OnePixel(17, {0x00, 0x3c, 0x01, 0x00, 0xff, 0x7b, 0x00, 0xbc}), {1, 5.9604645e-8f, 65504, -1}},
        {"RFloat", OneFloatPixel(18, {0.25f}), {0.25f, 0, 0, 1}},
        {"RGFloat", OneFloatPixel(19, {0.25f, -3}), {0.25f, -3, 0, 1}},
        {"RGBAFloat", OneFloatPixel(20, {1, 2, 3, 4}), {1, 2, 3, 4}},
    };
    for (const auto& [name, payload, pixel] : floats) {
        std::string error;
        const auto texture = HV_Extensions::DecodeTexturePayload(payload, error);
        ASSERT_TRUE(texture) << name << ": " << error;
        EXPECT_EQ(texture->PixelFormat(), engine::TextureFormat::RgbaFloat) << name;
        // Compared through the raw bytes, since the 8-bit channels of a Color32 could not hold
        // -2.5 or 65504. The size is asserted first because memcpy copies 16 bytes whatever the
        // texture holds.
        std::array<float, 4> read{};
        ASSERT_EQ(texture->Bytes().size(), sizeof(read)) << name;
        std::memcpy(read.data(), texture->Bytes().data(), sizeof(read));
        EXPECT_EQ(read, pixel) << name;
    }
}

TEST_F(WaterFile, AMissingOrDamagedTextureGivesNoTextureAndOneError)
{
    const base::TemporaryFolder folder;
    test::ExpectError("Can't find the file: " + folder.Root() + "/Missing");
    const engine::Task<Ptr<engine::Texture2D>> missing = HV_Extensions::ReadTextureFromFileAsync(
        folder.Root() + "/Missing", engine::FilterMode::Bilinear, engine::TextureWrap::Clamp);
    EXPECT_FALSE(missing.IsCompleted()) << "not even a missing file ends inside the call";
    EXPECT_FALSE(Await(missing));
    // Two kinds of damage: a sound gzip whose five bytes are too few for the header, and a file
    // that is no gzip at all. One fails in decoding, the other in decompression, and both end with
    // the same error prefix.
    base::File::WriteBytes(folder.Root() + "/Short.gz",
                           base::Zlib::Compress(base::Bytes(5, 0), base::Zlib::Wrapping::Gzip));
    base::File::WriteBytes(folder.Root() + "/NoGzip.gz", base::Bytes(40, 7));
    test::ExpectError("ReadTextureFromFileAsync error: ");
    for (const char* name : {"/Short", "/NoGzip"}) {
        EXPECT_FALSE(Await(HV_Extensions::ReadTextureFromFileAsync(folder.Root() + name, engine::FilterMode::Bilinear,
                                                                   engine::TextureWrap::Clamp)))
            << name;
    }
    // One error for each damaged file; the missing one is reported under its own message and does
    // not count here.
    EXPECT_EQ(test::CountErrors("ReadTextureFromFileAsync error: "), 2);
}

TEST_F(WaterFile, ARecordReadsBackWhatItWroteInALaterFrameAndNothingFromAMissingOrBrokenFile)
{
    const base::TemporaryFolder folder;
    engine::RegisterTypes();
    auto record = New<engine::TextAsset>();
    // The quotes have to be escaped in the file and restored on reading.
    record->Text = "flow \"map\"";
    HV_Extensions::SerializeToFile(folder / "FlowMaps/water-1/FlowMapData", record.Get());
    const engine::Task<Ptr<engine::TextAsset>> reading =
        HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "FlowMaps/water-1/FlowMapData");
    EXPECT_FALSE(reading.IsCompleted());
    const auto read = Await(reading);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, record->Text);

    EXPECT_FALSE(Await(HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "FlowMaps/water-2/FlowMapData")));
    // The two files fail differently: this one is JSON cut off in the middle, the next is valid
    // JSON with a list where the text belongs.
    base::File::WriteText(folder / "Broken.txt", "{\"Text\": ");
    EXPECT_FALSE(Await(HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "Broken")));
    base::File::WriteText(folder / "Foreign.txt", "{\"Text\": [1, 2]}");
    EXPECT_FALSE(Await(HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "Foreign")));

    test::ExpectError("Can't find directory: ");
    // A null record is reported as an error and does not crash the call.
    HV_Extensions::SerializeToFile(folder / "Nothing", nullptr);
}

// The client always plays, so the water's timers keep the game's time: they stand still while it is paused.
TEST_F(WaterFile, TheWatersFrameTimeIsTheGamesAndNoneWhileItIsPaused)
{
    Step(0.05f);
    EXPECT_FLOAT_EQ(HV_Extensions::DeltaTime(), 0.05f);
    engine::Time::SetTimeScale(0);
    Step(0.05f);
    EXPECT_EQ(HV_Extensions::DeltaTime(), 0);
    // The time scale is global, so it is put back for the tests that run afterwards.
    engine::Time::SetTimeScale(1);
}

} // namespace
} // namespace HVN
