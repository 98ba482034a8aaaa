/*
 * Checks text layout by populating a generator and reading back its characters, lines and
 * vertices. Each test adjusts the fixture's settings first, since both measuring and populating
 * read them at the time of the call. The helpers that read corners and pixels see the latest
 * Populate, while the one that splits text into lines populates by itself. Most expected sizes are
 * measured with the same font, so they hold without fixed glyph widths.
 */
#include "engine/text/TextGenerator.h"

#include "base/text/Utf.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "support/engine/EngineTest.h"

#include <numeric>
#include <ranges>

namespace engine {
namespace {

using testing::ElementsAreArray;

class TextGeneratorTest : public test::EngineTest
{
protected:
    float WidthOf(std::string_view text) const { return TextGenerator::PreferredWidth(text, Settings); }

    // A line records just its first character, so the walk goes backwards and takes each line's
    // end from the start of the one after it. The last end is the visible count, which leaves
    // truncated text out: with 8 visible characters and lines at 0 and 4, the pieces are 4 to 8
    // and 0 to 4. Offsets count UTF-16 units, hence the substring helper.
    std::vector<std::string> LinesOf(const std::string& text)
    {
        Generator.Populate(text, Settings);
        std::vector<std::string> lines;
        std::size_t end = static_cast<std::size_t>(Generator.VisibleCharacterCount());
        for (const LineInfo& line : Generator.Lines() | std::views::reverse) {
            const auto first = static_cast<std::size_t>(line.FirstCharacter);
            lines.insert(lines.begin(), Utf16Substring(text, first, end - first));
            end = first;
        }
        return lines;
    }

    // Corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3 bottom
    // left.
    const UiVertex& Corner(std::size_t quad, std::size_t corner) const
    {
        return Generator.Vertices().at(quad * 4 + corner);
    }

    /// The coverage that a quad samples, row after row.
    std::vector<int> InkOf(std::size_t quad) const
    {
        // The atlas is fetched anew on each call, as a rebuild may come between two calls. Its
        // width scales both axes, which relies on a square atlas.
        const Ptr<Texture2D> atlas = Settings.Font->AtlasTexture().As<Texture2D>();
        const Vector2 min = Corner(quad, 3).Uv * static_cast<float>(atlas->Width());
        const Vector2 max = Corner(quad, 1).Uv * static_cast<float>(atlas->Width());
        std::vector<int> ink;
        for (int y = RoundToInt(min.y); y < RoundToInt(max.y); ++y) {
            for (int x = RoundToInt(min.x); x < RoundToInt(max.x); ++x) {
                ink.push_back(atlas->GetPixel(x, y).a);
            }
        }
        return ink;
    }

    // The pivot at the top left puts the origin there, so positions go right and down into
    // negative y. The wide extents keep short texts on one line until a test narrows them.
    TextSettings Settings{.Font = New<Font>(), .FontSize = 20, .Extents = {1000, 1000}, .Pivot = {0, 1}};
    TextGenerator Generator;
};

TEST_F(TextGeneratorTest, MarkupAndSpacesCountAsCharactersButGetNoQuad)
{
    Generator.Populate("<b>a</b> 😀c", Settings);

    std::vector<int> quads;
    for (const CharacterInfo& character : Generator.Characters()) {
        quads.push_back(character.Quad);
    }
    EXPECT_EQ(Generator.VisibleCharacterCount(), 12);
    // Quad counts the quads before a character, so tags and the space repeat the next glyph's
    // number. The emoji takes two UTF-16 units, the second of which already reads 2. The
    // thirteenth entry is the end of the text, one past the 12 visible characters.
    EXPECT_THAT(quads, ElementsAreArray({0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 3}));
    EXPECT_EQ(Generator.Characters().back().CursorPosition, Vector2(WidthOf("<b>a</b> 😀c"), 0));
}

TEST_F(TextGeneratorTest, TagsStyleWhatTheyEnclose)
{
    Settings.Color = Color(1, 1, 1, 0.5f);
    // The tags overlap instead of nesting: quad 3 comes after the colour has closed but still has
    // size 40. The tag's opaque red is multiplied by the half alpha of the settings, giving 128.
    Generator.Populate("H<color=#FF0000>H<size= 40>H</color>H</size>H", Settings);

    const auto heightOf = [&](std::size_t quad) { return Corner(quad, 0).Position.y - Corner(quad, 3).Position.y; };
    EXPECT_EQ(Corner(1, 0).Color, Color32(255, 0, 0, 128));
    EXPECT_EQ(Corner(2, 0).Color, Color32(255, 0, 0, 128));
    EXPECT_EQ(Corner(3, 0).Color, Color32(255, 255, 255, 128));
    EXPECT_NEAR(heightOf(3), 2 * heightOf(0), 2);
    EXPECT_EQ(heightOf(4), heightOf(0));
    EXPECT_EQ(Corner(3, 3).Position.y, Corner(0, 3).Position.y) << "all sizes share the baseline";
    EXPECT_GT(WidthOf("<b>wide</b>"), WidthOf("wide"));
}

TEST_F(TextGeneratorTest, WhatIsNoTagIsShownAsItStands)
{
    // These samples are ASCII without spaces, so the byte count is also the number of quads
    // expected.
    for (const std::string text : {"<", "<>", "</>", "a<b", "</b>", "<u>x</u>", "<size>", "1<2>3", "<<b"}) {
        Generator.Populate(text, Settings);
        EXPECT_EQ(Generator.Vertices().size(), text.size() * 4) << text;
    }
    Settings.RichText = false;
    Generator.Populate("<b>x</b>", Settings);
    EXPECT_EQ(Generator.Vertices().size(), 8u * 4);
}

TEST_F(TextGeneratorTest, QuadTagLeavesOneEmptyBox)
{
    for (const char* tag :
         {"<quad size=24 width=1.5 />", "<quad name=UI/Gold.png size=24 width=1.5 offsetX=-2 offsetY=0>",
          "<quad\u00A0size=24\u00A0width=1.5/>"}) {
        Generator.Populate(tag, Settings);
        ASSERT_EQ(Generator.Vertices().size(), 4u) << tag;
        // The box is 24 high and 24 * 1.5 = 36 wide. The name and offsets in the second tag do not
        // move it, and no-break spaces separate attributes as well as plain ones.
        EXPECT_EQ(Corner(0, 0).Position, Vector3(0, 0, 0));
        EXPECT_EQ(Corner(0, 1).Position, Vector3(36, 0, 0));
        EXPECT_EQ(Corner(0, 2).Position, Vector3(36, -24, 0));
        EXPECT_EQ(Corner(0, 3).Position, Vector3(0, -24, 0));
        EXPECT_EQ(Corner(0, 1).Uv, Vector2::Zero);
    }
}

TEST_F(TextGeneratorTest, BreaksLinesWhereTheScriptAllows)
{
    struct Case
    {
        const char* Room;
        std::vector<std::string> Lines;
    };
    // The joined lines are the input, and the split must give them back. A trailing space may hang
    // past the edge, a no-break space holds its words together, and a word too long for the room
    // breaks inside. Ideographs part anywhere, but a comma may not begin a line, so it pulls the
    // character before it down. A final newline opens an empty line, and a glyph wider than the
    // room still gets a line.
    for (const Case& each : std::vector<Case>{{"one two", {"one two ", "three"}},
                                              {"one two", {"one ", "two\u00A0one"}},
                                              {"mmm", {"mmm", "mmm", "m"}},
                                              {"海上的", {"海上的", "城市"}},
                                              {"海上的", {"海上", "的，城"}},
                                              {"long enough", {"a\n", "\n", "b\n", ""}},
                                              {"i", {"W", "W"}}}) {
        Settings.Extents.x = WidthOf(each.Room);
        EXPECT_EQ(LinesOf(std::accumulate(each.Lines.begin(), each.Lines.end(), std::string())), each.Lines);
    }
}

TEST_F(TextGeneratorTest, TruncationDropsWholeLinesAndBestFitShrinksInstead)
{
    Settings.Extents = {WidthOf("aaa"), 60};
    // Three lines of 25 need 75, and the room of 60 holds two.
    EXPECT_EQ(TextGenerator::PreferredHeight("aaa aaa aaa", Settings), 75);
    EXPECT_THAT(LinesOf("aaa aaa aaa"), ElementsAreArray({"aaa ", "aaa "}));

    Settings.BestFit = true;
    Generator.Populate("aaa aaa aaa", Settings);
    // At the same ratio a line of size 16 takes 20, so three fill the 60 exactly; size 17 would
    // need more.
    EXPECT_EQ(Generator.UsedFontSize(), 16);
    EXPECT_EQ(Generator.VisibleCharacterCount(), 11);
}

TEST_F(TextGeneratorTest, AlignsAroundThePivotAndScalesWithoutRewrapping)
{
    const float width = WidthOf("_…海");
    int advances = 0;
    for (const char32_t code : std::u32string(U"_…海")) {
        advances += Settings.Font->Advance(code, 20);
    }
    EXPECT_EQ(width, advances);

    Settings.Extents = {width, 100};
    Settings.Pivot = {0.5f, 0.5f};
    Settings.Alignment = TextAnchor::LowerRight;
    // The extents fit the text exactly, so wrapping at scaled, rounded widths could split it. The
    // single line shows that scaling comes after wrapping.
    Settings.ScaleFactor = 0.37f;
    Generator.Populate("_…海", Settings);
    EXPECT_EQ(Generator.LineCount(), 1);
    // Around the centre, the right edge is at width / 2 and the bottom at -50; the cursor marks
    // the top of the 25 high line, at -25.
    EXPECT_EQ(Generator.Characters().back().CursorPosition, Vector2(width / 2, -25) * 0.37f);
}

TEST_F(TextGeneratorTest, GlyphsSurviveTheAtlasRunningFullHalfway)
{
    Settings.FontSize = 100;
    Settings.VerticalOverflow = VerticalWrap::Overflow;
    std::u32string text = U"海";
    Generator.Populate(ToUtf8(text), Settings);
    const std::vector<int> ink = InkOf(0);
    Generator.Populate("洋", Settings);
    // Without two different glyphs, the comparison at the end would pass even if the quad sampled
    // the wrong one.
    ASSERT_NE(InkOf(0), ink) << "both are the missing-glyph box";

    int notices = 0;
    Settings.Font->AtlasRebuilt.Add([&] { ++notices; });
    for (char32_t code = U'一'; code < U'一' + 60; ++code) {
        text += code;
    }
    // The first glyph is laid out before the others crowd the atlas, so its quad must follow the
    // glyph to wherever the rebuild puts it. Pixels are compared because the coordinates may
    // change.
    Generator.Populate(ToUtf8(text), Settings);
    EXPECT_GT(notices, 0);
    EXPECT_EQ(InkOf(0), ink);
}

TEST_F(TextGeneratorTest, MissingTypefaceIsAClearError)
{
    // The typeface is looked up on use, so the bad name surfaces at measuring, not at this
    // assignment.
    Settings.Font->Regular = "Nowhere.ttf";
    EXPECT_THAT([&] { WidthOf("a"); }, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Nowhere.ttf")));
}

} // namespace
} // namespace engine
