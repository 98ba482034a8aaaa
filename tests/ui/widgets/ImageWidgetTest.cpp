/*
 * Checks images by what they put on the screen and by the meshes they build. Colours are read from
 * a rendered pixel and compared with values that follow from the sprite, the tint and the blend.
 * Fill, slicing and mirroring are checked through progress values, vertex counts and texture
 * coordinates. Changes to an image show in its mesh without a step, while a pixel needs a frame to
 * be drawn first.
 */
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "support/engine/PixelTest.h"
#include "support/ui/WidgetTest.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/images/QELMirrorImage.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using testing::ElementsAre;

using ImageWidgetTest = test::WidgetTest;

TEST_F(ImageWidgetTest, GreyComesAndGoesWithoutLosingTheBlend)
{
    Show(R"(
sprite mid: {fill: "#c0c0c0"}
template Sample: {anchor: bottom-left, size: 50, QELImage: {Sprite: mid, Color: "#ff0000", Grey: true}})");
    const Ref<QELImage> image = At<QELImage>("");
    test::Snapshots pictures;
    const auto drawn = [&] {
        // Draws a frame with the latest settings, then reads the middle of the image, which is 50
        // wide and sits in the corner.
        Step();
        return pictures.Take()->GetPixel(25, 25);
    };
    // The sprite's 192 tinted red is (192, 0, 0), and the red weight of 0.299 makes that a grey of
    // 57.
    EXPECT_THAT(drawn(), test::IsColor({57, 57, 57}));
    image->SetGrey(false);
    EXPECT_THAT(drawn(), test::IsColor({192, 0, 0}));
    image->SetBlendType(QELImage::BlendType::Overlay);
    // Above half brightness, overlay gives 1 - 2(1 - base)(1 - tint). Where the tint is 0 that is
    // 2 * 192 - 255 = 129, and where it is 1 it is 255.
    EXPECT_THAT(drawn(), test::IsColor({255, 129, 129}));

    image->SetBlendType(QELImage::BlendType::Multiply);
    image->SetMaskSprite(image->GetSprite());
    image->SetMaskColor({0.5f, 1, 1});
    // Only the mask colour halves the red, 192 to 96. The grey of the mask sprite does not darken
    // it further, or 72 would come out.
    EXPECT_THAT(drawn(), test::IsColor({96, 0, 0}));
    image->SetMaterial(New<Material>("Q7/UI/ImageCullOff"));
    // With a material of its own the image is drawn without the mask.
    EXPECT_THAT(drawn(), test::IsColor({192, 0, 0}));
}

TEST_F(ImageWidgetTest, FillGlidesToItsLatestTarget)
{
    Show("template Sample: {size: 50, QELImage: {FillAmount: 0, TweenFillAmount: true}}");
    const Ref<QELImage> image = At<QELImage>("");
    // The target is limited to 1. A glide takes 0.3 seconds, so 0.15 is halfway.
    image->SetTargetFillAmount(1.5f);
    Step(0.15f);
    EXPECT_NEAR(image->Progress(), 0.5f, 1e-4);
    // The new glide starts at the present 0.5 and takes its full time again: halfway to 0.1 is
    // 0.3.
    image->SetTargetFillAmount(0.1f);
    Step(0.15f);
    EXPECT_NEAR(image->Progress(), 0.3f, 1e-4);
    EXPECT_TRUE(image->InProgress());
    Step(0.2f);
    EXPECT_FALSE(image->InProgress());

    std::vector<float> steps;
    image->FillAmountTweenChanged.Add([&](float amount) { steps.push_back(amount); });
    Sample->SetActive(false);
    // An inactive image gets no frames to glide in, so it goes to its limited target in one
    // change.
    image->SetTargetFillAmount(2);
    EXPECT_THAT(steps, ElementsAre(1));
}

TEST_F(ImageWidgetTest, BlankImageWaitsForADeliveredSprite)
{
    Show("template Sample: {size: 200, QELImage: {Sprite: ui_card, ImageType: Sliced, DefaultBlank: true}}");
    // A blank image is one plain quad although a sprite is set. Once delivered, the sprite is
    // sliced into nine quads, 36 vertices.
    EXPECT_EQ(MeshAt("").VertexCount(), 4);
    At<QELImage>("")->SetValidSprite(At<QELImage>("")->GetSprite());
    EXPECT_EQ(MeshAt("").VertexCount(), 36);
}

TEST_F(ImageWidgetTest, MirrorRepeatsTheSpriteFlipped)
{
    Show(R"(
atlas: none
sprite half: {size: [64, 32], fill: "#fff", wrap: Clamp}
template Sample:
  /Simple: {size: [200, 100], pivot: [0, 0], QELImage: half, QELMirrorImage: Horizontal}
  /Bare: {size: [200, 100], pivot: [0, 0], QELImage: , QELMirrorImage: Vertical}
  /Tiled: {size: [224, 32], QELImage: {Sprite: half, ImageType: Tiled}, QELMirrorImage: Horizontal}
  /Huge: {size: 90000, QELImage: {Sprite: half, ImageType: Tiled}, QELMirrorImage: Quarter}
  /Hollow: {size: 200, QELImage: {Sprite: ui_card, ImageType: Sliced, FillCenter: false}, QELMirrorImage: Quarter})");
    const auto along = [this](std::string_view path) {
        std::vector<Vector2> pairs;
        for (const UiVertex& vertex : MeshAt(path).Vertices()) {
            pairs.emplace_back(vertex.Position.x, vertex.Uv.x);
        }
        return pairs;
    };
    // The texture runs from 0 to 1 over the left half and back to 0 over the right. Both halves
    // share the two vertices in the middle.
    EXPECT_EQ(along("Simple"), (std::vector<Vector2>{{0, 0}, {0, 0}, {100, 1}, {100, 1}, {200, 0}, {200, 0}}));
    EXPECT_THAT(std::vector(MeshAt("Simple").Indices().begin(), MeshAt("Simple").Indices().end()),
                ElementsAre(0, 1, 2, 2, 3, 0, 3, 2, 5, 5, 4, 3));
    EXPECT_EQ(MeshAt("Bare").Vertex(5).Position, Vector3(200, 100, 0));
    // 224 holds three tiles of 64 and half of a fourth. That one starts at 80, measured from the
    // centre, and is flipped, so it runs from 1 back to 0.5.
    EXPECT_EQ(along("Tiled").at(12), Vector2(80, 1));
    EXPECT_EQ(along("Tiled").at(15), Vector2(112, 0.5f));
    // At this size the sprite would repeat about 1407 by 2813 times; the image must still produce
    // a large mesh.
    EXPECT_GT(MeshAt("Huge").VertexCount(), 40000);
    // Nine slices without the centre.
    EXPECT_EQ(MeshAt("Hollow").VertexCount(), 8 * 4);

    At<QELMirrorImage>("Simple")->SetImageMirrorType(QELMirrorImage::ImageMirrorType::Quarter);
    At<QELImage>("Simple")->SetNativeSize();
    // The sprite is 64 by 32, and a quarter mirror doubles both sides.
    EXPECT_EQ(At<RectTransform>("Simple")->Size(), Vector2(128, 64));
    EXPECT_EQ(MeshAt("Simple").Indices().size(), 8u * 3);
}

} // namespace
} // namespace QEL::UI
