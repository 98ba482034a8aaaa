/*
 * Checks what a rich text label does with the tags in its string: coloured links, sprite
 * placeholders and child images. The fixture lays out two labels whose sprites are drawn by two
 * separate graphics, one for each sheet. A test sets a text, then counts the quads in the meshes
 * of labels and graphics, so a sprite left behind or drawn twice shows up as a wrong number. Where
 * a result depends on a moved node, a tap or a loaded image, the test steps the loop first.
 */
#include "core/localization/LocalizationMgr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/graphics/Image.h"
#include "support/ui/WidgetTest.h"
#include "ui/widgets/richtext/QELRichText.h"
#include "ui/widgets/richtext/QELSpriteAsset.h"
#include "ui/widgets/richtext/QELSpriteGraphic.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using testing::ElementsAre;

class RichTextTest : public test::WidgetTest
{
protected:
    RichTextTest()
    {
        Show(R"(
sprite dot: {shape: circle, fill: $good}
QELSpriteAsset Coins: {Id: 3, ListSpriteGroup: [{Tag: gold, ListSpriteInfor: ui_disc, Size: 24, Width: 1.5},
                                               {Tag: pearl, ListSpriteInfor: ui_disc, Size: 24, Width: 1.5,
                                                XOffset: 2, YOffset: -1}]}
template Sample:
  QELTextManager: {SpriteGraphics: [Faces, Coins]}
  /Label: {size: [300, 100], QELRichText: {FontSize: 32}}
  /Other: {size: [300, 100], pos: [0, -300], QELRichText: {FontSize: 32}}
  /Faces: {QELSpriteGraphic: {SpriteAsset: Emoji.asset, RaycastTarget: false}}
  /Coins: {QELSpriteGraphic: {SpriteAsset: Coins.asset, RaycastTarget: false}})");
        // The image tags name this sprite as "icon"; without the entry even the well-formed tag
        // would have nothing to show.
        Resources->Add("icon", test::BakedContent::Load<Sprite>("dot"));
        Label = At<QELRichText>("Label");
    }

    /// The player's language is kept for the next run: a test that picks another leaves English behind.
    void TearDown() override
    {
        LocalizationMgr::SetCurrentLanguage("en");
        WidgetTest::TearDown();
    }

    // A quad has four vertices, so 8 vertices in the Coins mesh mean two sprites.
    int QuadsAt(std::string_view path) const { return MeshAt(path).VertexCount() / 4; }

    // Vertices 0 and 2 of a quad are opposite corners, so half their sum is its centre. Quad 3,
    // for example, uses vertices 12 and 14. The label's node then takes that point out of local
    // space.
    Vector2 ScreenPointOfQuad(int quad) const
    {
        const UiVertexBuffer& mesh = MeshAt("Label");
        return NodeAt("Label")
            ->TransformPoint((mesh.Vertex(quad * 4).Position + mesh.Vertex(quad * 4 + 2).Position) / 2)
            .XY();
    }

    Ref<QELRichText> Label;
};

TEST_F(RichTextTest, TagsAreRewrittenOrStayText)
{
    // Size 24 and width 1.5 come from the Coins sheet in the fixture. An unknown sprite name or
    // sheet id leaves the tag as text, and so do numbers that do not fit: 99999999999 is too large
    // for 32 bits, and -2147483648 has no positive counterpart there.
    const std::pair<const char*, const char*> cases[] = {
        {"a[3#gold]b", "a<quad size=24 width=1.5 />b"},
        {"[-1#Shop]!", "<color=#3E9C1A>[Shop]</color>!"},
        {"[#1F44D]\U0001F44D", "<quad size=34 width=1 /><quad size=34 width=1 />"},
        {"a[3#lead]b[9#gold]", "a[3#lead]b[9#gold]"},
        {"[99999999999#gold][-2147483648#x]", "[99999999999#gold][-2147483648#x]"},
    };
    for (const auto& [text, output] : cases) {
        Label->SetText(text);
        EXPECT_EQ(Label->GetText(), output);
    }
}

TEST_F(RichTextTest, SpritesFollowTheirTextAndLeaveWithIt)
{
    // Faces gets the emoji and Coins one sprite from each label, hence 1 and 2. Hiding the other
    // label must take back just its own coin.
    Label->SetText("a [3#gold]\U0001F44D");
    At<Text>("Other")->SetText("[3#gold]");
    EXPECT_EQ(QuadsAt("Faces"), 1);
    ASSERT_EQ(QuadsAt("Coins"), 2);
    NodeAt("Other")->SetActive(false);
    ASSERT_EQ(QuadsAt("Coins"), 1);

    const Vector3 before = MeshAt("Coins").Vertex(0).Position;
    // The blank makes no quad, so "a" is quad 0 and the coin's placeholder is quad 1, which starts
    // at vertex 4.
    EXPECT_EQ(before, MeshAt("Label").Vertex(4).Position);
    NodeAt("Label")->SetLocalPosition({40, 0, 0});
    Step();
    EXPECT_EQ(MeshAt("Coins").Vertex(0).Position, before + Vector3(40, 0, 0));

    // Four line breaks put the coin on the fifth line. Five lines at font size 32 need at least
    // 160 units and the label is 100 high, so the coin is dropped until the height becomes 400.
    Label->SetText("\U0001F44D\n\n\n\n[3#gold]");
    EXPECT_EQ(QuadsAt("Faces"), 1);
    EXPECT_EQ(QuadsAt("Coins"), 0);
    Label->GetRectTransform().SetSize(1, 400);
    EXPECT_EQ(QuadsAt("Coins"), 1);
}

TEST_F(RichTextTest, ATextWithdrawsItsSpritesAlsoWhileTheirSheetHasNoGraphic)
{
    Label->SetText("[3#gold]");
    At<Text>("Other")->SetText("[3#gold]");
    ASSERT_EQ(QuadsAt("Coins"), 2);
    const Ref<QELSpriteGraphic> coins = At<QELSpriteGraphic>("Coins");
    // The graphic loses its sheet just while the other label is hidden. Had that label failed to
    // withdraw its coin, two would be counted once the sheet is back.
    const Ptr<QELSpriteAsset> sheet = std::exchange(coins->MQELSpriteAsset, nullptr);
    NodeAt("Other")->SetActive(false);
    Step();
    coins->MQELSpriteAsset = sheet;
    Label->SetText("a [3#gold]");
    EXPECT_EQ(QuadsAt("Coins"), 1);
}

TEST_F(RichTextTest, ASpritesOffsetIsInWorldUnitsWhateverTheTextsScale)
{
    NodeAt("Label")->SetLocalScale({2, 2, 1});
    Label->SetText("a[3#pearl]");
    Step();
    ASSERT_EQ(QuadsAt("Coins"), 1);
    const Vector3 sprite = NodeAt("Coins")->TransformPoint(MeshAt("Coins").Vertex(0).Position);
    const Vector3 placeholder = NodeAt("Label")->TransformPoint(MeshAt("Label").Vertex(4).Position);
    // Both corners are compared in world space because label and graphic have different
    // transforms. The label's scale of 2 must not double the shift of (3, -1.5).
    EXPECT_LT(Vector3::Distance(sprite, placeholder + Vector3(3, -1.5f, 0)), 1e-3f);
}

TEST_F(RichTextTest, LinkTakesTapsOnEveryLineThatIsShown)
{
    std::vector<std::string> taps;
    Label->OnHrefClick.Add(
        [&](const std::string& name, int id, Vector2) { taps.push_back(name.substr(0, 3) + std::to_string(id)); });
    Label->SetText("Go [-7#to the harbour and far beyond it, where the label has long ended] [-8#Home]");
    Step();
    const int glyphs = static_cast<int>(Label->Generator().Vertices().size() / 4);
    // The generator's vertices cover the glyphs alone; the two further quads in the mesh are the
    // underlines.
    EXPECT_EQ(QuadsAt("Label"), glyphs + 2) << "an underline on each line";

    // Quad 0 is the "G" before the link and must report nothing. Quad 3 and the last glyph shown
    // lie in the link on different lines, so three taps give two entries, with the id -7 arriving
    // as 7.
    for (const int quad : {0, 3, glyphs - 1}) {
        Thumb.Tap(ScreenPointOfQuad(quad));
    }
    EXPECT_THAT(taps, ElementsAre("to 7", "to 7"));
}

TEST_F(RichTextTest, ImagesStandOnTheirTagsAndFaultyOnesAreLeftOut)
{
    test::SetTexts({}, "cn");
    LocalizationMgr::SetCurrentLanguage("cn");
    Label->SetText("[3#gold]<quad name=icon size=50% width=1 offsetX=0 offsetY=0>"
                   "<quad name=1511x size=20 width=1 offsetX=0 offsetY=0>"
                   "<quad name=icon size=30 width=1 offsetX=2 offsetY=-3>");
    StepFrames(3);
    const std::vector<Ref<Image>> images = NodeAt("Label")->GetComponentsInChildren<Image>();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_FALSE(images[0]->Enabled() || images[1]->Enabled());
    EXPECT_EQ(Log.Count("cant Parse to displayKey"), 1);
    EXPECT_TRUE(images[2]->Enabled() && images[2]->GetSprite());
    // The last tag is also the last quad of the label, so the image is expected at that quad's
    // centre, moved by the tag's own offsets 2 and -3.
    const Vector2 expected = ScreenPointOfQuad(QuadsAt("Label") - 1) + Vector2(2, -3);
    EXPECT_LT(Vector2::Distance(images[2]->GetNode()->Position().XY(), expected), 0.01f);

    Label->SetText("none");
    Step();
    EXPECT_FALSE(images[2]->Enabled());
}

} // namespace
} // namespace QEL::UI
