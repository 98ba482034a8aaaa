/*
 * Covers baked wave heights from the stored bytes to the answer of a surface query. The HeightData
 * tests write the small grid, spoil it or its stream in one way at a time and expect Read to
 * return nothing for the damaged ones. The SurfaceQuery tests hand the same grid to a WaterSystem
 * and ask for heights at world points and wave times. Since each sample's height encodes its frame
 * and index, an expected number tells exactly which sample was picked.
 */
#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "support/base/ExpectedErrors.h"
#include "water/data/HVN_FFT_BakeHeightData.h"
#include "water/system/WaterSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace HVN {
namespace {

/// A 4 x 2 grid over a 10 m tile, two frames; the height of sample i in frame f is 10 f + i.
HVN_FFT_BakeHeightData SmallGrid()
{
    HVN_FFT_BakeHeightData data;
    data.DomainScale = 10;
    data.SourceWidth = 4;
    data.SourceHeight = 2;
    data.WaterHeight = 0.5f;
    for (int frame = 0; frame < 2; ++frame) {
        HVN_FFT_BakeHeightData::HeightData samples;
        for (int i = 0; i < 8; ++i) {
            // Sample 6 of frame 1 is therefore 16, and no two samples within a frame are equal.
            samples.PerHeight.push_back(static_cast<float>(10 * frame + i));
            samples.PerNormal.emplace_back(base::Vector3::Up);
            // The three arrays run in parallel and must each hold SourceWidth * SourceHeight
            // entries, here 4 * 2 = 8, or Read refuses the data.
            samples.Height8Normal24.push_back(HVN_FFT_BakeHeightData::PackNormal(base::Vector3::Up));
        }
        data.DataPerFrame.push_back(std::move(samples));
    }
    return data;
}

TEST(HeightData, ReadsBackWhatTheBakeWrote)
{
    const auto read = HVN_FFT_BakeHeightData::Read(SmallGrid().Write());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->SourceWidth, 4);
    EXPECT_EQ(read->SourceHeight, 2);
    EXPECT_FLOAT_EQ(read->DomainScale, 10);
    EXPECT_FLOAT_EQ(read->WaterHeight, 0.5f);
    ASSERT_EQ(read->DataPerFrame.size(), 2u);
    EXPECT_EQ(read->DataPerFrame[1].PerHeight, SmallGrid().DataPerFrame[1].PerHeight);
    EXPECT_EQ(read->DataPerFrame[1].Height8Normal24, SmallGrid().DataPerFrame[1].Height8Normal24);
    EXPECT_FLOAT_EQ(base::Vector3(read->DataPerFrame[0].PerNormal[3]).y, 1);
}

TEST(HeightData, TheBakesFileReadsBack)
{
    const base::TemporaryFolder folder;
    HVN_SerializeHeightData::SerializeBinaryToFile(SmallGrid(), folder / "CitySea.bytes");
    const auto read = HVN_FFT_BakeHeightData::Read(base::File::ReadBytes(folder / "CitySea.bytes"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DataPerFrame.size(), 2u);
}

TEST(HeightData, RefusesSizesThatDoNotFitItsArrays)
{
    // Each entry breaks one rule of an otherwise good grid. A width of 5 asks for 5 * 2 = 10
    // samples where 8 exist, and a height of 1 asks for 4. The damage is done before Write, so the
    // stream itself is well formed and the size checks have to catch it.
    const std::vector<std::pair<const char*, std::function<void(HVN_FFT_BakeHeightData&)>>> faults = {
        {"a width of 0", [](auto& data) { data.SourceWidth = 0; }},
        {"a negative height", [](auto& data) { data.SourceHeight = -2; }},
        {"a tile of 0 metres", [](auto& data) { data.DomainScale = 0; }},
        {"a grid larger than the arrays", [](auto& data) { data.SourceWidth = 5; }},
        {"a grid smaller than the arrays", [](auto& data) { data.SourceHeight = 1; }},
        {"one frame short of heights", [](auto& data) { data.DataPerFrame[1].PerHeight.pop_back(); }},
        {"one frame short of normals", [](auto& data) { data.DataPerFrame[0].Height8Normal24.pop_back(); }},
        {"one frame short of plain normals", [](auto& data) { data.DataPerFrame[0].PerNormal.pop_back(); }},
    };
    for (const auto& [name, spoil] : faults) {
        HVN_FFT_BakeHeightData data = SmallGrid();
        spoil(data);
        EXPECT_FALSE(HVN_FFT_BakeHeightData::Read(data.Write())) << name;
    }
}

TEST(HeightData, RefusesDamagedAndForeignStreams)
{
    const base::Bytes sound = SmallGrid().Write();
    // The lengths run from nothing at all to a single byte short, so a cut near the very end must
    // be noticed too.
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{17}, sound.size() / 2, sound.size() - 1}) {
        EXPECT_FALSE(HVN_FFT_BakeHeightData::Read(base::ByteSpan(sound).first(length))) << length << " bytes";
    }
    // The same graph under another class name is no height data.
    base::Bytes foreign = sound;
    // Changing one letter keeps the name's length, so the rest of the stream stays where it was
    // and the name alone is wrong.
    const std::string root = "HVN_FFT_BakeHeightData";
    const auto at = std::search(foreign.begin(), foreign.end(), root.begin(), root.end());
    ASSERT_NE(at, foreign.end());
    *at = 'X';
    EXPECT_FALSE(HVN_FFT_BakeHeightData::Read(foreign));
}

TEST(HeightData, UnpacksANormalFromItsTopThreeBytes)
{
    // The bytes FF, 80 and 00 map from 0..255 to -1..1: 255 gives 1, 128 gives 128 / 255 * 2 - 1 =
    // 0.0039 and 0 gives -1.
    const base::Vector3 normal = HVN_FFT_BakeHeightData::UnpackNormal(0xFF800000u);
    EXPECT_FLOAT_EQ(normal.x, 1);
    EXPECT_NEAR(normal.y, 0.0039f, 0.0001f);
    EXPECT_FLOAT_EQ(normal.z, -1);
}

class SurfaceQuery : public testing::Test
{
protected:
    // Asks at a height of 7, which the small grid never yields, so an answer of 7 means that the
    // point came back unchanged. The flag starts as true, so the call itself must clear it.
    HV_WaterSurfaceData At(float x, float z)
    {
        bool isEmpty = true;
        const HV_WaterSurfaceData answer = Water->GetWaterSurfaceData({x, 7, z}, isEmpty);
        EXPECT_FALSE(isEmpty);
        return answer;
    }

    base::Ptr<WaterSystem> Water = New<WaterSystem>();
};

TEST_F(SurfaceQuery, ReadsTheGridCentredOnTheOriginAndRepeatsIt)
{
    Water->SetBakedHeightData(SmallGrid());
    // World x = 0 falls on column W/2, z = 0 on row H/2: sample 2 + 1 × 4.
    EXPECT_FLOAT_EQ(At(0, 0).Position.y, 6.5f);
    // One tile of 10 m further on lies the same sample, 6 plus the water height of 0.5.
    EXPECT_FLOAT_EQ(At(10, 10).Position.y, 6.5f);
    EXPECT_FLOAT_EQ(At(-5, -5).Position.y, 0.5f);
    // Shifted by half a tile, x is -15.1 m, or -1.51 tiles, which wraps to 0.49 and falls on
    // column 1 of 4. With z on row 1 that is sample 1 + 1 * 4 = 5, plus 0.5.
    EXPECT_FLOAT_EQ(At(-20.1f, 3).Position.y, 5.5f);
    const HV_WaterSurfaceData answer = At(1, 2);
    EXPECT_TRUE(answer.IsActualDataReady);
    EXPECT_FLOAT_EQ(answer.Position.x, 1);
    EXPECT_FLOAT_EQ(answer.Position.z, 2);
}

TEST_F(SurfaceQuery, PicksTheFrameOfTheWaveTimeAlsoWhenTimeRunsBackwards)
{
    Water->SetBakedHeightData(SmallGrid());
    // Frames last 1/30 s and the two of them repeat. The extra 0.001 keeps each time clear of a
    // frame boundary. Negative times round towards zero: -1.03 frames counts as -1 and picks frame
    // 1, -4.03 counts as -4 and picks frame 0.
    const std::vector<std::pair<float, float>> heights = {{0, 6.5f},
                                                          {1 / 30.0f + 0.001f, 16.5f},
                                                          {2 / 30.0f + 0.001f, 6.5f},
                                                          {-1 / 30.0f - 0.001f, 16.5f},
                                                          {-4 / 30.0f - 0.001f, 6.5f}};
    for (const auto& [time, height] : heights) {
        Water->SetTotalTime(time);
        EXPECT_FLOAT_EQ(At(0, 0).Position.y, height) << "at wave time " << time;
    }
}

TEST_F(SurfaceQuery, WithoutDataAnswersThePointItselfWithAnUpwardNormal)
{
    // Absent data and a record without any frames must behave alike, and both still report their
    // answer as ready.
    for (const std::optional<HVN_FFT_BakeHeightData>& data :
         {std::optional<HVN_FFT_BakeHeightData>(), std::optional(HVN_FFT_BakeHeightData{})}) {
        Water->SetBakedHeightData(data);
        const HV_WaterSurfaceData answer = At(3, 4);
        EXPECT_TRUE(answer.IsActualDataReady);
        EXPECT_FLOAT_EQ(answer.Position.y, 7);
        EXPECT_FLOAT_EQ(answer.Normal.y, 1);
    }
}

TEST_F(SurfaceQuery, LoadsItsDataOnceAndNamesAMissingFile)
{
    Water->StaticHeightMapPath = "Nowhere";
    // Loading happens inside the first query, so the error is announced beforehand. The second
    // query must not try again, which the count of 1 confirms.
    test::ExpectError("HeightData/Nowhere");
    EXPECT_FLOAT_EQ(At(0, 0).Position.y, 7);
    EXPECT_FLOAT_EQ(At(0, 0).Position.y, 7);
    EXPECT_EQ(test::CountErrors("HeightData/Nowhere"), 1);
}

} // namespace
} // namespace HVN
