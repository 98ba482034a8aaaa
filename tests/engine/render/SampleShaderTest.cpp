#include "engine/RegisterTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/engine/BakedContent.h"
#include "support/engine/PixelTest.h"

namespace engine {
namespace {

using test::IsColor;

/// Seen from above, one world unit to ten pixels. The sun throws the box's shadow towards +x.
constexpr const char* kHarbour = R"(
template Harbour:
  /Camera: {pos: [0, 20, 0], rot: [90, 0, 0], Camera: {Orthographic: true, OrthographicSize: 5}}
  /Sun: {use: Daylight, rot: [45, 90, 0]}
  /Sea: {use: Sea}
  /Deck: {shapes: {box: [8, 0.5, 4], pos: [0, -0.5, 0], color: "#808080"}}
  /Foam: {use: Foam, scale: [8, 1, 4]}
  /Box: {shapes: {box: 2, color: "#808080"}}
)";

class SampleShaderTest : public test::PixelTest
{
public:
    SampleShaderTest()
    {
        RegisterTypes();
        m_Content.emplace(kHarbour, std::vector<std::string>{"engine"});
        Box = test::BakedContent::Instantiate("Harbour")->Find("Box")->GetComponent<MeshRenderer>();
        Draw();
    }

    Ref<MeshRenderer> Box;

private:
    std::optional<test::BakedContent> m_Content;
};

TEST_F(SampleShaderTest, AModelShadesTheDeckAndFadesIntoFog)
{
    const Color32 sunlit = Pixel(20, 50);
    EXPECT_THAT(Pixel(50, 50), IsColor(sunlit)) << "the box's top is lit like the deck";
    EXPECT_LT(Pixel(70, 50).r, sunlit.r - 20);

    RenderSettings::Current() = {.Fog = true, .FogColor = Color::Red, .FogStart = 1, .FogEnd = 2};
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Red));
    EXPECT_THAT(Pixel(50, 95), IsColor(Color::Red));
}

TEST_F(SampleShaderTest, AShadowIsDrawnOnlyWithinTheShadowDistance)
{
    const Color32 shaded = Pixel(70, 50);
    // The camera stands 20 units above the deck.
    RenderPipeline::SetShadowDistance(15);
    Draw();
    EXPECT_THAT(Pixel(70, 50), IsColor(Pixel(20, 50)));
    RenderPipeline::SetShadowDistance(25);
    Draw();
    EXPECT_THAT(Pixel(70, 50), IsColor(shaded));
    RenderPipeline::SetShadowDistance(0);

    // The lowest detail level leaves the shadow out; the next one draws it.
    const Ptr<Shader> lit = Box->SharedMaterial()->GetShader();
    lit->SetMaximumLOD(300);
    Draw();
    EXPECT_THAT(Pixel(70, 50), IsColor(Pixel(20, 50)));
    lit->SetMaximumLOD(400);
    Draw();
    EXPECT_THAT(Pixel(70, 50), IsColor(shaded));
    lit->SetMaximumLOD(-1);
}

TEST_F(SampleShaderTest, AModelShowsThePlacementColourAndTheFlashOfAHit)
{
    const Color32 plain = Pixel(50, 50);
    Material& material = *Box->OwnMaterial();
    ASSERT_TRUE(material.HasProperty("_Build"));
    material.SetColor("_BuildColor", Color::Green);
    material.SetFloat("_Build", 1);
    Draw();
    EXPECT_GT(Pixel(50, 50).g, Pixel(50, 50).r + 100);

    material.SetFloat("_Build", 0);
    Box->EditPropertyBlock().SetColor("_AttackedColor", Color::Red);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor({255, plain.g, plain.b}));

    Box->SetPropertyBlock({});
    Box->GetNode()->SetEulerAngles({45, 0, 0});
    Draw();
    const Color32 tilted = Pixel(50, 55);
    material.SetColor("_FresnelCol", Color::Blue);
    material.SetFloat("_FresnelInt", 50);
    Draw();
    EXPECT_THAT(Pixel(50, 55), IsColor({tilted.r, tilted.g, 255}));
}

TEST_F(SampleShaderTest, TheSeaMovesAndBreaksWhiteAtAHull)
{
    EXPECT_GT(Pixel(50, 95).b, Pixel(50, 95).r + 50);
    EXPECT_GT(Pixel(50, 70).r, 170);

    const auto openWater = [](const Ptr<Texture2D>& picture) {
        const auto rows = picture->Bytes().first(picture->Bytes().size() / 10);
        return std::vector(rows.begin(), rows.end());
    };
    const auto before = openWater(Pictures.Take());
    Step(1);
    EXPECT_NE(openWater(Pictures.Take()), before);
}

} // namespace
} // namespace engine
