#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/water/WaterScene.h"
#include "water/fft/FFT_GPU.h"

#include <string>

namespace HVN {
namespace {

using engine::PropertyId;

/// The sea as the weather drives it: its wind changes while it draws.
class WindChangeTest : public test::WaterScene
{
public:
    WindChangeTest() : WaterScene("{UseWeatherControl: true}") {}

    void SetUp() override
    {
        engine::Screen::SetSize(160, 100);
        // The weather's foam colour, which makes the water shader read the foam texture.
        engine::Shader::Globals().SetColor(PropertyId("_FoamColor"), {1, 1, 1, 1});
    }

    void TearDown() override
    {
        WaterSystem::WeatherWindSpeed = 1;
        WaterScene::TearDown();
    }

    void Blow(float wind, int frames)
    {
        WaterSystem::WeatherWindSpeed = wind;
        for (int frame = 0; frame < frames; ++frame) {
            Draw();
        }
    }

    /// What a detail slot of the water's material reads, unless the shader skips it for want of a domain.
    struct Slot
    {
        bool Read = false;
        base::Ptr<engine::Texture> Displacement;
        base::Ptr<engine::Texture> Normal;
    };

    Slot Reads(int slot) const
    {
        const engine::Material& material = *Water->WaterMaterial();
        const std::string level = std::to_string(slot);
        const bool on = material.IsKeywordEnabled("DETAIL_LEVEL_" + level) &&
                        material.GetFloat(PropertyId("HV_FFTDomainSize_LOD" + level)) > 0;
        return {on, material.GetTexture(PropertyId("HV_DispTex_LOD" + level)),
                material.GetTexture(PropertyId("HV_NormTex_LOD" + level))};
    }

    /// Over the lower half of the picture, where the sea is.
    int WhitePixels() const
    {
        int white = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 160; ++x) {
                const base::Color32 c = Pixel(x, y);
                white += c.r > 243 && c.g > 243 && c.b > 243 ? 1 : 0;
            }
        }
        return white;
    }
};

TEST_F(WindChangeTest, EverySlotThatTheShaderReadsHoldsWhatALiveLevelMadeAtThatTick)
{
    // From the storm to the clear sky's 3, down to a calm that destroys the simulators, and up again.
    const float winds[] = {8, 3, 5, 2.5f, 1.5f, 3, 12, 3, 2, 5, 1};
    for (const float wind : winds) {
        Blow(wind, 4);
        for (int level = 1; level <= 2; ++level) {
            const Slot slot = Reads(level);
            if (!slot.Read) {
                continue;
            }
            const base::Ref<FFT_GPU>& simulator = Water->Simulator(level);
            ASSERT_TRUE(simulator) << "the slot of level " << level << " reads a destroyed simulator at wind " << wind;
            EXPECT_EQ(slot.Displacement.Get(), simulator->DisplaceTexture.Get())
                << "level " << level << ", wind " << wind;
            EXPECT_EQ(slot.Normal.Get(), simulator->NormalTexture.Get()) << "level " << level << ", wind " << wind;
            if (level == 2) {
                const auto foam = Water->WaterMaterial()->GetTexture(PropertyId("HV_FoamTex_LOD2"));
                EXPECT_TRUE(foam && foam.Get() == simulator->FoamTexture1.Get()) << "wind " << wind;
            }
        }
        EXPECT_EQ(Reads(1).Read, wind > 2) << wind;
        EXPECT_EQ(Reads(2).Read, wind > 3) << wind;
    }
}

TEST_F(WindChangeTest, TheSeaKeepsItsColourWhenTheStormClears)
{
    Blow(8, 6);
    const int stormWhite = WhitePixels();
    Pictures.Save("sea-wind-storm");
    Blow(3, 6);
    Pictures.Save("sea-wind-cleared");
    EXPECT_LT(WhitePixels(), 800) << "the foam slot turned white; in the storm " << stormWhite << " pixels were";
}

TEST_F(WindChangeTest, TheFirstPictureThatACameraTakesHasTheSea)
{
    const base::Ref<engine::Camera> camera = Camera->GetComponent<engine::Camera>();
    camera->BackgroundColor = {0, 0, 0, 1};
    WaterSystem::WeatherWindSpeed = 8;
    // A scene is entered some time after the start, so the waves' first tick is due; until then no camera looks.
    camera->SetEnabled(false);
    Draw();
    Draw();
    camera->SetEnabled(true);
    const auto first = Pictures.Save("sea-first-picture");
    int background = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 160; ++x) {
            const base::Color32 c = first->GetPixel(x, y);
            background += c.r < 8 && c.g < 8 && c.b < 8 ? 1 : 0;
        }
    }
    EXPECT_LT(background, 100) << "the camera's background shows where the sea should be";
    EXPECT_TRUE(Water->Simulator(2)) << "its waves ran before it was drawn";
}

} // namespace
} // namespace HVN
