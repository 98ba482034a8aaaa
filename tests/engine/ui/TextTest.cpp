/*
 * Checks the mesh that a text label hands to its canvas renderer: the number of quads, their atlas
 * coordinates, and the order and colour of a shadow. Labels are made by `AddLabel`, a `Step`
 * builds their meshes, and `MeshOf` reads them, so a mesh is read only after a step. Each drawn
 * glyph is a quad of four vertices.
 */
#include "engine/ui/text/Text.h"

#include "engine/text/Font.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/text/Shadow.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

class TextTest : public test::UiTest
{
protected:
    template <class T = Text>
    Ref<T> AddLabel(std::string text)
    {
        const Ref<T> label = AddRect(Root, "Label", {0, 0, 400, 100})->template AddComponent<T>();
        label->SetFontSize(20);
        label->SetText(std::move(text));
        return label;
    }

    static const UiVertexBuffer& MeshOf(const Ref<Text>& label) { return label->GetCanvasRenderer().GetMesh(); }
};

TEST_F(TextTest, SubclassDecidesWhatIsMeasuredAndDrawn)
{
    class Twice : public Text
    {
        std::string GetText() override { return StoredText() + StoredText(); }
    };
    const Ref<Text> twice = AddLabel<Twice>("ab");
    EXPECT_EQ(twice->PreferredWidth(), 2 * AddLabel("ab")->PreferredWidth());
    Step();
    // The doubled text "abab" has four glyphs of four vertices each.
    EXPECT_EQ(MeshOf(twice).VertexCount(), 16);
}

TEST_F(TextTest, RedrawsWhenAnotherTextMakesTheAtlasStartOver)
{
    const Ref<Text> label = AddLabel("a");
    Step();
    const Vector2 uvBefore = MeshOf(label).Vertex(1).Uv;

    // Sixteen letters at size 250 crowd the atlas until it starts over and "a" gets a new place.
    // The label itself has not changed, but with its old coordinates it would show the wrong part
    // of the atlas.
    Font::Default()->RequestCharacters("ABCDEFGHIJKLMNOP", 250);
    Step();
    EXPECT_NE(MeshOf(label).Vertex(1).Uv, uvBefore);
    EXPECT_EQ(MeshOf(label).Vertex(1).Uv, Font::Default()->GetGlyph(U'a', 20).Uv.Max());
}

TEST_F(TextTest, ShadowLiesBehindAndFadesWithTheText)
{
    const Ref<Text> label = AddLabel("a");
    label->SetColor(Color::Red.WithAlpha(0.5f));
    const Ref<Shadow> shadow = label->GetNode()->AddComponent<Shadow>();
    shadow->SetDistance({2, -3});
    Step();

    const UiVertexBuffer& mesh = MeshOf(label);
    ASSERT_EQ(mesh.VertexCount(), 8);
    // Vertices 0 to 3 are the shadow and 4 to 7 the text, so their difference is the shadow's
    // distance.
    EXPECT_EQ(mesh.Vertex(0).Position - mesh.Vertex(4).Position, Vector3(2, -3, 0));
    // Alpha 64 is 255 * 0.5 * 0.5 rounded: the text's half applied to a shadow that is half
    // transparent itself.
    EXPECT_EQ(mesh.Vertex(0).Color, Color32(0, 0, 0, 64));
    // The last index belongs to the text's quad, so the text is drawn after its shadow and covers
    // it.
    EXPECT_EQ(mesh.Indices().back(), 4u);
}

TEST_F(TextTest, ALongTextIsDrawnWholeBeyondWhatATiledImageKeepsWithin)
{
    // A long mail's body: more glyphs than 65,000 vertices hold.
    constexpr int kGlyphs = 20'000;
    const Ref<Text> label = AddLabel(std::string(kGlyphs, 'a'));
    // The box is only 400 by 100, so letters below its edge must be allowed to overflow for all
    // 80,000 vertices to be there.
    label->SetVerticalOverflow(VerticalWrap::Overflow);
    Step();
    EXPECT_EQ(MeshOf(label).VertexCount(), 4 * kGlyphs);
}

} // namespace
} // namespace engine
