#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/water/WaterScene.h"
#include "water/reflection/HVN_CameraReflection.h"

namespace HVN {
namespace {

using Mode = WaterSystem::ReflectionModeEnum;
using Quality = WaterSystem::CubemapReflectionResolutionQualityEnum;

/// A red tower on the harbour's sea, which the water mirrors.
class ReflectionTest : public test::WaterScene
{
public:
    ReflectionTest()
        : WaterScene("{UseWeatherControl: false, CubemapCullingMask: 1, CubemapUpdateInterval: 0}",
                     "template Tower:\n  shapes: {box: [6, 9, 6], pos: [4, -0.5, 6], color: \"#e02020\"}\n")
    {
        engine::Screen::SetSize(160, 100);
        test::BakedContent::Instantiate("Tower");
    }

    engine::Camera& Viewer() const { return *Camera->GetComponent<engine::Camera>(); }

    /// Reddish pixels: the tower's own stay as they are, the water's come from the mirror.
    int RedPixels()
    {
        int red = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 160; ++x) {
                const base::Color32 c = Pixel(x, y);
                red += c.r > c.g + 25 && c.r > c.b + 25 ? 1 : 0;
            }
        }
        return red;
    }

    /// The mean brightness of the sea at the left, far from the tower, where the sky is mirrored.
    int OpenSeaBrightness()
    {
        int sum = 0;
        for (int y = 10; y < 35; ++y) {
            for (int x = 0; x < 30; ++x) {
                const base::Color32 c = Pixel(x, y);
                sum += c.r + c.g + c.b;
            }
        }
        return sum / (25 * 30 * 3);
    }
};

TEST_F(ReflectionTest, ANewCameraGetsAllSixFacesAndThenOneAtATimeSkippingTheUpwardView)
{
    Viewer().BackgroundColor = {0.25f, 0.5f, 0.75f, 0.5f};
    Draw();
    Draw();
    const base::Ref<HVN_CameraReflection> reflection = Water->Reflection();
    ASSERT_TRUE(reflection);
    ASSERT_TRUE(reflection->CubemapOf(Viewer()));
    EXPECT_EQ(reflection->ReflectionCamera()->BackgroundColor, Viewer().BackgroundColor) << "copied as it is";
    EXPECT_EQ(reflection->ReflectionCamera()->Clear, Viewer().Clear);
    EXPECT_EQ(reflection->LastFaces(), (std::vector<int>{1, 3, 5, 0, 2, 4}));
    EXPECT_EQ(engine::Shader::Globals().GetTexture(engine::PropertyId("HVN_CubemapReflectionRT")).Get(),
              reflection->CubemapOf(Viewer()).Get())
        << "one water takes its values globally";

    std::vector<int> rotating;
    for (int frame = 0; frame < 7; ++frame) {
        Draw();
        ASSERT_EQ(reflection->LastFaces().size(), 1u);
        rotating.push_back(reflection->LastFaces().front());
    }
    EXPECT_EQ(rotating, (std::vector<int>{0, 1, 2, 4, 5, 0, 1}));

    // A finer cube map is a new one, drawn whole.
    Water->CubemapReflectionResolutionQuality = Quality::High;
    Draw();
    EXPECT_EQ(reflection->LastFaces().size(), 6u);
    EXPECT_EQ(reflection->CubemapOf(Viewer())->Width(), 512);

    // Without cube-map reflections nothing is drawn for the mirror.
    Water->ReflectionMode = Mode::ColorOnly;
    Draw();
    Draw();
    EXPECT_EQ(reflection->LastFaces().size(), 6u) << "no face since";
    EXPECT_FALSE(reflection->ReflectionCamera()->IsActiveAndEnabled()) << "it draws only when asked";
}

// As in the city, whose first camera stays under the rig's, which clears the screen: the faces are drawn for the
// camera that the player sees, every turn of the refresh, and none for the one whose picture is left out.
TEST_F(ReflectionTest, OnlyTheCameraWhosePictureIsDrawnGetsFaces)
{
    const auto front = engine::Node::Create("Front");
    front->SetPosition(Camera->Position());
    front->SetRotation(Camera->Rotation());
    const auto covering = front->AddComponent<engine::Camera>();
    covering->Depth = Viewer().Depth + 1;
    covering->Clear = engine::CameraClear::SolidColor;
    Draw();
    Draw();
    const base::Ref<HVN_CameraReflection> reflection = Water->Reflection();
    ASSERT_TRUE(reflection);
    EXPECT_FALSE(reflection->CubemapOf(Viewer()));
    ASSERT_TRUE(reflection->CubemapOf(*covering));
    for (int frame = 0; frame < 3; ++frame) {
        const int face = reflection->LastFaces().empty() ? -1 : reflection->LastFaces().front();
        Draw();
        ASSERT_EQ(reflection->LastFaces().size(), 1u);
        EXPECT_NE(reflection->LastFaces().front(), face) << "the next face, every turn";
    }
    EXPECT_FALSE(reflection->CubemapOf(Viewer()));
}

TEST_F(ReflectionTest, TheSeaMirrorsTheTownAndKeepsItsSkyElsewhere)
{
    Water->ReflectionMode = Mode::Off;
    for (int frame = 0; frame < 4; ++frame) {
        Draw();
    }
    const int withoutMirror = RedPixels();
    const int skyWithoutMirror = OpenSeaBrightness();
    Pictures.Save("reflection-off");
    Water->ReflectionMode = Mode::CubemapReflection;
    for (int frame = 0; frame < 4; ++frame) {
        Draw();
    }
    Pictures.Save("reflection-cubemap");
    EXPECT_GT(RedPixels(), withoutMirror + 40);
    EXPECT_NEAR(OpenSeaBrightness(), skyWithoutMirror, 12) << "where the cube map shows nothing, the sky stays";
}

} // namespace
} // namespace HVN
