#include "base/bytes/ByteWriter.h"
#include "base/compression/Zlib.h"
#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "engine/RegisterTypes.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Texture2D.h"
#include "support/base/ExpectedErrors.h"
#include "water/data/HV_Extensions.h"

#include <gtest/gtest.h>

namespace HVN {
namespace {

base::Bytes Payload(std::int32_t format, std::int32_t width, std::int32_t height, std::size_t pixelBytes)
{
    base::ByteWriter writer;
    writer.WriteInt32(format);
    writer.WriteInt32(width);
    writer.WriteInt32(height);
    writer.WriteBytes(base::Bytes(pixelBytes, 7));
    return writer.Data();
}

TEST(TextureFile, ReadsBackWhatItWrote)
{
    const base::TemporaryFolder folder;
    auto texture = New<engine::Texture2D>(3, 2, engine::TextureFormat::RgbaFloat);
    texture->SetPixel(2, 1, base::Color32(255, 0, 128, 255));
    const std::string path = folder.Root() + "/Maps/Flow";
    HV_Extensions::SaveTextureToFile(*texture, path);
    const auto read = HV_Extensions::ReadTextureFromFile(path, engine::FilterMode::Point, engine::TextureWrap::Repeat);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PixelFormat(), engine::TextureFormat::RgbaFloat);
    EXPECT_EQ(read->Width(), 3);
    EXPECT_TRUE(std::ranges::equal(read->Bytes(), texture->Bytes()));
    EXPECT_EQ(read->Wrap, engine::TextureWrap::Repeat);
}

TEST(TextureFile, RefusesPayloadsThatDoNotFitTheirHeader)
{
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
    EXPECT_TRUE(HV_Extensions::DecodeTexturePayload(Payload(1, 4, 1, 4), error));
}

TEST(TextureFile, AMissingOrDamagedFileGivesNoTextureAndOneError)
{
    const base::TemporaryFolder folder;
    test::ExpectError("Can't find the file: " + folder.Root() + "/Missing");
    EXPECT_FALSE(HV_Extensions::ReadTextureFromFile(folder.Root() + "/Missing", engine::FilterMode::Bilinear,
                                                    engine::TextureWrap::Clamp));
    base::File::WriteBytes(folder.Root() + "/Short.gz",
                           base::Zlib::Compress(base::Bytes(5, 0), base::Zlib::Wrapping::Gzip));
    test::ExpectError("ReadTextureFromFileAsync error: ");
    EXPECT_FALSE(HV_Extensions::ReadTextureFromFile(folder.Root() + "/Short", engine::FilterMode::Bilinear,
                                                    engine::TextureWrap::Clamp));
    EXPECT_EQ(test::CountErrors("ReadTextureFromFileAsync error: "), 1);
}

TEST(RecordFile, ReadsBackWhatItWroteAndNothingFromAMissingOrBrokenFile)
{
    const base::TemporaryFolder folder;
    engine::RegisterTypes();
    auto record = New<engine::TextAsset>();
    record->Text = "flow \"map\"";
    HV_Extensions::SerializeToFile(folder / "FlowMaps/water-1/FlowMapData", record.Get());
    const auto read = HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "FlowMaps/water-1/FlowMapData");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, record->Text);

    EXPECT_FALSE(HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "FlowMaps/water-2/FlowMapData"));
    base::File::WriteText(folder / "Broken.txt", "{\"Text\": ");
    EXPECT_FALSE(HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "Broken"));
    base::File::WriteText(folder / "Foreign.txt", "{\"Text\": [1, 2]}");
    EXPECT_FALSE(HV_Extensions::DeserializeFromFile<engine::TextAsset>(folder / "Foreign"));

    test::ExpectError("Can't find directory: ");
    HV_Extensions::SerializeToFile(folder / "Nothing", nullptr);
}

} // namespace
} // namespace HVN
