/*
 * Covers small helpers that have little to do with each other: deep links, renderer bounds, image
 * materials, ids, bit flags, item counts and texture scaling. The pure functions are checked
 * directly with worked values. The link handlers, bounds and images need a fixture, since they
 * rely on process-wide state, a frame step or a shown widget.
 */
#include "engine/platform/Links.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "script/common/BitwiseUtil.h"
#include "script/common/IncrementalIdGenerator.h"
#include "script/common/QELImageEx.h"
#include "script/common/SDKInfoProvider.h"
#include "script/common/StringUtil.h"
#include "script/common/TextureUtil.h"
#include "script/screen/DeepLink.h"
#include "script/screen/DrawRendererBounds.h"
#include "support/core/CoreTest.h"
#include "support/core/LogCapture.h"
#include "support/ui/WidgetTest.h"
#include "ui/widgets/images/QELImage.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

using Params = DeepLink::Params;

TEST(DeepLinkTest, TheQueryBecomesATableWhateverShapeItHas)
{
    struct Case
    {
        const char* Url;
        Params Expected;
    };
    // The rules the cases fix: a second question mark ends the query, a part without an equals
    // sign is dropped, a trailing ampersand adds nothing, the last of two equal keys wins, and a
    // value stops at a second equals sign. A key followed by a bare equals sign is still kept.
    const Case cases[] = {
        {"q7://open?gmsystemenable=1&x=2", {{"gmsystemenable", "1"}, {"x", "2"}}},
        {"q7://open?a=1?b=2", {{"a", "1"}}},
        {"q7://open", {}},
        {"q7://open?flag&a=1&", {{"a", "1"}}},
        {"q7://open?a=1&a=2", {{"a", "2"}}},
        {"q7://open?a=1=2&b=", {{"a", "1"}, {"b", ""}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeepLink::ResolveUrlParams(c.Url), c.Expected) << c.Url;
    }
}

class DeepLinkHandlers : public test::CoreTest
{};

TEST_F(DeepLinkHandlers, AHandlerHearsTheLaunchLinkAtOnceAndEveryLaterLink)
{
    // Set before the handler is added, because adding it is what delivers the launch link.
    Links::SetLaunchUrl("q7://open?gmsystemenable=1");
    std::vector<Params> heard;
    const CallbackId id = DeepLink::I().AddOnActive([&](const Params& params) { heard.push_back(params); });
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].GetOr("gmsystemenable"), "1");

    // Starts after the launch link was delivered, so the capture is about the later link.
    const test::LogCapture log;
    Links::Activate("q7://open?x=2");
    // The link as it came is the whole record.
    const std::vector<std::string> lines = log.Lines("q7://open?x=2");
    ASSERT_EQ(lines.size(), 1U);
    // The closing bracket belongs to the log prefix; matching it shows that no words stand between
    // the prefix and the link.
    EXPECT_TRUE(lines[0].ends_with("] q7://open?x=2\n")) << lines[0];
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[1].GetOr("x"), "2");

    // The handler holds a reference to the local vector, so it has to go before the test returns.
    DeepLink::I().RemoveOnActive(id);
    Links::Activate("q7://open?x=3");
    EXPECT_EQ(heard.size(), 2U);
}

class DrawRendererBoundsTest : public test::CoreTest
{};

TEST_F(DrawRendererBoundsTest, ARendererIsCulledByTheBoundsSetOnItUnlessItDrawsNothing)
{
    const Bounds set({10, 0, 10}, {4, 4, 4});
    const auto drawn = Node::Create("Drawn")->AddComponent<engine::MeshRenderer>();
    drawn->SetSharedMesh(engine::MakeQuad());
    drawn->GetNode()->AddComponent<DrawRendererBounds>()->OptimizedBounds = set;
    const auto empty = Node::Create("Empty")->AddComponent<engine::MeshRenderer>();
    empty->GetNode()->AddComponent<DrawRendererBounds>()->OptimizedBounds = set;
    // Before a frame has run, the renderer still reports the bounds that come from its mesh; the
    // component applies its own during the step below.
    EXPECT_NE(drawn->WorldBounds(), set);

    Step();
    EXPECT_EQ(drawn->WorldBounds(), set);
    // Without a mesh the set bounds are not taken over, and the size stays zero.
    EXPECT_EQ(empty->WorldBounds().Size(), Vector3::Zero);
}

using QELImageExTest = test::WidgetTest;

TEST_F(QELImageExTest, EveryBlendOfTheWindowImagesHasTheGamesMaterial)
{
    Show("template Sample: {size: 50, QELImage: {}}");
    QELImageEx::Init();
    const Ref<QELImage> image = At<QELImage>("");
    // Sets the blend as a side effect, so the keyword checks after a call look at the material of
    // that blend. A missing material or shader gives a name that matches none of the expected
    // ones, instead of a null dereference.
    const auto shaderOf = [&](QELImage::BlendType blend) {
        image->SetBlendType(blend);
        const Ptr<Material> material = image->GetMaterial();
        return material && material->GetShader() ? material->GetShader()->Name() : std::string();
    };
    EXPECT_EQ(shaderOf(QELImage::BlendType::CullOff), "Q7/UI/ImageCullOff");
    EXPECT_EQ(shaderOf(QELImage::BlendType::Overlay), "Q7/UI/Image");
    // Overlay and Multiply use the same shader and differ only by keyword, so the name alone
    // couldn't tell them apart.
    EXPECT_TRUE(image->GetMaterial()->IsKeywordEnabled("OVERLAY"));
    EXPECT_FALSE(image->GetMaterial()->IsKeywordEnabled("MULTIPLY"));
    EXPECT_EQ(shaderOf(QELImage::BlendType::Multiply), "Q7/UI/Image");
    EXPECT_TRUE(image->GetMaterial()->IsKeywordEnabled("MULTIPLY"));
    EXPECT_FALSE(image->GetMaterial()->IsKeywordEnabled("OVERLAY"));
    // Made once, then shared.
    EXPECT_EQ(QELImageEx::UICullOffMat(), QELImageEx::UICullOffMat());

    QELImageEx::SetSpriteGrey(image, true);
    EXPECT_EQ(image->GetMaterial(), QELImageEx::GreyMaterial());
    EXPECT_EQ(QELImageEx::GreyMaterial()->GetShader()->Name(), "Q7/UI/ImageGray");
    QELImageEx::SetSpriteGrey(image, false);
    // Removing the grey gives the default material, not the Multiply one the image had before it
    // was greyed.
    EXPECT_EQ(image->GetMaterial(), Graphic::DefaultMaterial());
}

TEST(IncrementalIdGeneratorTest, IdsStartAtOne)
{
    // A generator of its own: the process's one counts on from the ids of every test before.
    const Ptr<IncrementalIdGenerator> ids = New<IncrementalIdGenerator>();
    EXPECT_EQ(ids->GenId(), 1);
    EXPECT_EQ(ids->GenId(), 2);
}

TEST(BitwiseUtilTest, FlagsContainAddAndRemoveBits)
{
    EXPECT_TRUE(BitwiseUtil::BitwiseContains(6, 2));
    // Contains asks for all the bits: 6 is 110 and 3 is 011, so the lowest bit is missing although
    // the middle one matches.
    EXPECT_FALSE(BitwiseUtil::BitwiseContains(6, 3));
    EXPECT_EQ(BitwiseUtil::BitwiseAdd(4, 3), 7);
    EXPECT_EQ(BitwiseUtil::BitwiseRemove(7, 2), 5);
}

TEST(StringUtilTest, AnItemCountColoursOnlyTheNumbersThatHaveAColour)
{
    EXPECT_EQ(StringUtil::ToItemFormat(5, 10), "5/10");
    // Numbers get a comma between thousands, and the separator slash stays outside the colour tag.
    EXPECT_EQ(StringUtil::ToItemFormat(1200, 5000, "", "#ff0000"), "1,200/<color=#ff0000>5,000</color>");
}

TEST(TextureUtilTest, HalvingSamplesEveryOtherPixelExactly)
{
    Texture2D source(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red and green encode the column and row in steps of 60, so a colour tells which
            // pixel it came from. The largest value, 3 * 60 = 180, fits a byte.
            source.SetPixel(x, y, {static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 60), 7, 255});
        }
    }
    const Ptr<Texture2D> half = TextureUtil::ScaleTexture(source, 2, 2);
    EXPECT_EQ(half->GetPixel(0, 0), source.GetPixel(0, 0));
    EXPECT_EQ(half->GetPixel(1, 0), source.GetPixel(2, 0));
    EXPECT_EQ(half->GetPixel(0, 1), source.GetPixel(0, 2));
    EXPECT_EQ(half->GetPixel(1, 1), source.GetPixel(2, 2));

    const Color32 between = TextureUtil::BilinearInterpolation(source, 0.5f, 3.5f);
    // Halfway between columns 0 and 1 gives (0 + 60) / 2 = 30. Row 3.5 lies beyond the last row,
    // 3, so the sample is held at that row's 180.
    EXPECT_EQ(between.r, 30);
    EXPECT_EQ(between.g, 180);
}

} // namespace
} // namespace Q7::ScriptCore
