/*
 * Runs the water scene on pre-baked wave frames and checks which levels have them loaded at a
 * given wind, how the frame index moves with the time scale, and what happens when frames are
 * absent. PrebakedFrames writes the asset description that a fixture hands to its scene, and each
 * test then sets a property of Water, draws several times and looks at the outcome. The scene
 * carries its state from one step to the next within a test, so the order of the winds in a test
 * is part of what it checks.
 */
#include "engine/render/Texture.h"
#include "support/water/WaterScene.h"

#include <span>
#include <string>
#include <vector>

namespace HVN {
namespace {

/// Three frames of every pre-baked sequence of the first levels, as the bake names them.
std::string PrebakedFrames(std::size_t levels = 4)
{
    std::string yaml = "bundle: builtin\n";
    const std::vector<const char*> sequences = {"LOD1_Displacement", "LOD1_Normal",       "LOD2_Displacement",
                                                "LOD2_NormalFoam",   "LOD3_Displacement", "LOD3_Normal",
                                                "LOD4_Displacement", "LOD4_NormalFoam"};
    // Each level owns two neighbouring entries, so 2 levels take the first four names, LOD1 and
    // LOD2. More than 4 levels would run past the eight entries.
    for (const char* sequence : std::span(sequences).first(2 * levels)) {
        yaml += std::string("folder: WaterSystemFFTTexture/") + sequence + "\n";
        // Cuts off the five characters of the level prefix: LOD2_NormalFoam gives textures
        // NormalFoam_0 to NormalFoam_2. Levels share such names, and the folder line above keeps
        // them apart.
        const std::string kind = std::string(sequence).substr(5);
        for (int frame = 0; frame < 3; ++frame) {
            yaml += "texture " + kind + "_" + std::to_string(frame) + ": {size: 4, fill: \"#808080\"}\n";
        }
    }
    return yaml;
}

class WaveLevelsTest : public test::WaterScene
{
public:
    WaveLevelsTest() : WaterScene("{UseWeatherControl: false, isRealtime: false}", PrebakedFrames()) {}

    /// The levels whose frames are loaded after a few ticks at that wind.
    std::vector<int> LevelsAt(float wind)
    {
        // The wind stays set after the return, so a later call starts from the levels that this
        // one left loaded.
        Water->WindSpeed = wind;
        for (int frame = 0; frame < 6; ++frame) {
            Draw();
        }
        std::vector<int> loaded;
        for (int level = 1; level <= 4; ++level) {
            if (Water->Frames(level).Displacement) {
                loaded.push_back(level);
            }
        }
        return loaded;
    }
};

TEST_F(WaveLevelsTest, TheWindChoosesTheLevels)
{
    // The limits are exclusive: at exactly 2 nothing is loaded yet, and at exactly 10 levels 3 and
    // 4 are still left out.
    EXPECT_EQ(LevelsAt(2), std::vector<int>{});
    EXPECT_EQ(Water->SimulationsLevel(), 1);
    EXPECT_EQ(LevelsAt(3), std::vector<int>{1});
    EXPECT_EQ(Water->SimulationsLevel(), 2);
    EXPECT_EQ(LevelsAt(10), (std::vector<int>{1, 2}));
    EXPECT_EQ(LevelsAt(10.01f), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Water->Frames(3).Displacement->size(), 3u);
    EXPECT_EQ(Water->Frames(4).Normal->size(), 3u);

    // Live waves drop the frames of the levels that they run.
    Water->isRealtime = true;
    // Levels 3 and 4 are still loaded from the wind of 10.01, as a falling wind alone does not
    // drop them.
    EXPECT_EQ(LevelsAt(5), (std::vector<int>{3, 4}));
    EXPECT_TRUE(Water->fft_lod1());
    EXPECT_TRUE(Water->fft_lod2());
    EXPECT_EQ(LevelsAt(1.5f), (std::vector<int>{3, 4}));
    // Passes both when the second simulator is gone and when it exists without being initialized.
    EXPECT_FALSE(Water->fft_lod2() && Water->fft_lod2()->IsInitialized());
}

TEST_F(WaveLevelsTest, TheFrameFollowsTheWaveTimeForwardsAndBackwards)
{
    LevelsAt(5);
    const std::vector<std::pair<float, int>> cases = {{1, 1}, {2, 2}, {-1, -1}};
    for (const auto& [timeScale, step] : cases) {
        Water->TimeScale = timeScale;
        std::vector<int> seen;
        for (int frame = 0; frame < 12; ++frame) {
            Draw();
            seen.push_back(Water->Lod1Index());
            EXPECT_GE(seen.back(), 0);
            EXPECT_LT(seen.back(), 3);
        }
        bool advanced = false;
        for (std::size_t i = 1; i < seen.size(); ++i) {
            // Compares steps modulo the 3 frames, so wrapping counts as moving on: from frame 0 to
            // 2 is a difference of 2, which equals a step of -1. One matching pair of neighbours
            // is enough, since the index may rest between draws.
            advanced = advanced || (seen[i] - seen[i - 1] + 3) % 3 == (step % 3 + 3) % 3;
        }
        EXPECT_TRUE(advanced) << "at a time scale of " << timeScale;
    }
}

/// A scene whose content has a bundle of its own besides the built-in one.
class SpareBundleTest : public test::WaterScene
{
public:
    SpareBundleTest() : WaterScene("", "bundle: spare\ntexture Spare: {size: 4, fill: \"#808080\"}\n") {}
};

TEST_F(SpareBundleTest, DisablingTheWaterLetsGoOfTheAssetsThatNothingHoldsAnyMore)
{
    // This reference does not keep the texture alive; it turns false once the texture is gone,
    // which the last check relies on.
    const base::Ref<engine::Texture> unused = test::BakedContent::Load<engine::Texture>("Spare");
    ASSERT_TRUE(unused);
    Draw();
    EXPECT_TRUE(unused) << "a loaded asset stays with its bundle";
    Water->SetEnabled(false);
    Draw();
    EXPECT_FALSE(unused);
}

/// A sea whose bake made the frames of the breeze alone.
class CalmBakeTest : public test::WaterScene
{
public:
    CalmBakeTest() : WaterScene("{UseWeatherControl: false, isRealtime: false}", PrebakedFrames(2)) {}
};

TEST_F(CalmBakeTest, AStormLevelWithoutFramesIsReportedAtEachOfItsTicks)
{
    // A wind above 10 asks for levels 3 and 4, and this bake has only 1 and 2.
    Water->WindSpeed = 12;
    test::ExpectError("the pre-baked waves of level 3 have no frames");
    for (int frame = 0; frame < 6; ++frame) {
        Draw();
    }
    EXPECT_GE(test::CountErrors("level 3 have no frames"), 2);
    EXPECT_FALSE(Water->Frames(4).Displacement) << "the tick stops at the level that failed";

    // Taken before the wind falls, so that the check below sees only errors that the calmer wind
    // adds.
    const int errors = test::CountErrors();
    Water->WindSpeed = 5;
    for (int frame = 0; frame < 6; ++frame) {
        Draw();
    }
    EXPECT_EQ(test::CountErrors(), errors);
    EXPECT_EQ(Water->Frames(2).Displacement->size(), 3u);
}

} // namespace
} // namespace HVN
