/*
 * Checks the text helpers and the label that uses them: emoji turned into tags, long text cut by
 * display length, and labels that follow a key, a plain text or the language. Results are read in
 * two ways, as the string the label returns and as the number of vertices in its mesh. The
 * language is a setting shared by the whole process, so the test that changes it also has to put
 * it back.
 */
#include "core/localization/LocalizationMgr.h"
#include "support/ui/WidgetTest.h"
#include "ui/widgets/text/QELText.h"
#include "ui/widgets/text/TextExtension.h"
#include "ui/widgets/text/Truncation.h"
#include "ui/widgets/text/UniformText.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using TextWidgetTest = test::WidgetTest;

TEST(EmojiTagsTest, TagsEachEmojiAndLosesNoText)
{
    // A tag lists the code points of one emoji in hex, joined by underscores. A skin tone or a
    // joiner is taken in only where it continues an emoji: U+200D between two emoji belongs to the
    // tag, while at the end or between letters it stays in the text. Two emoji side by side get a
    // tag each.
    const std::pair<const char*, const char*> cases[] = {
        {"plain 文字", "plain 文字"},
        {"a\U0001F44D\U0001F3FBb", "a[0#1F44D_1F3FB]b"},
        {"\u2764\uFE0F", "[0#2764_FE0F]"},
        {"\U0001F468\u200D\U0001F469", "[0#1F468_200D_1F469]"},
        {"\U0001F468\u200D\u2764\uFE0F", "[0#1F468_200D_2764_FE0F]"},
        {"\U0001F44Dx\U0001F44D\U0001F44D", "[0#1F44D]x[0#1F44D][0#1F44D]"},
        {"ab\u200Dcd", "ab\u200Dcd"},
        {"\U0001F44D\u200D", "[0#1F44D]\u200D"},
        {"\U0001F44Dab\u200D\uFE0F", "[0#1F44D]ab\u200D\uFE0F"},
        {"\U0001F44Dab\U0001F3FB", "[0#1F44D]ab[0#1F3FB]"},
    };
    for (const auto& [text, tagged] : cases) {
        EXPECT_EQ(TagEmoji(text), tagged);
    }
}

TEST_F(TextWidgetTest, LongTextIsCutByItsDisplayLength)
{
    Show("template Sample: {QELText: {OverLengthOmitted: true}}");
    // The limit is one of width and not of characters: ten capitals or eight ideographs fit, while
    // small letters get further. Closed tags are kept whole, so in the emoji case just the last
    // letter is cut.
    const std::pair<const char*, const char*> cases[] = {
        {"aaaaaaaaaaaaaa", "aaaaaaaaaaaaaa"},
        {"aaaaaaaaaaaaaaa", "aaaaaaaaaaaaaa..."},
        {"ABCDEFGHIJK", "ABCDEFGHIJ..."},
        {"一二三四五六七八九", "一二三四五六七八..."},
        {"\U0001F44D[a long tag]aaaaa", "[0#1F44D][a long tag]aaaa..."},
        {"[aaaaaaaaaaaaa", "[aaaaaaaaaaaaa"},
    };
    for (const auto& [text, shown] : cases) {
        At<QELText>("")->SetText(text);
        EXPECT_EQ(At<QELText>("")->GetText(), shown);
    }
}

TEST_F(TextWidgetTest, ChangeOfLanguageRewritesTheLabels)
{
    // The Chinese text has a plain blank, which the label turns into U+00A0, as the check after
    // the switch shows.
    test::SetTexts({{"LC_SAIL", "出 海"}}, "cn");
    test::SetTexts({{"LC_SAIL", "Set sail"}});
    Show(R"(
template Sample:
  /Row: {use: [Row, Hug], /Label: {use: Label}}
  /Hidden: {use: Label}
  /Both: {UniformText: , /Up: {use: Label}, /Down: {use: Label}})");
    At<QELText>("Row/Label")->SetKey("LC_SAIL");
    At<QELText>("Hidden")->SetKey("LC_SAIL");
    At<UniformText>("Both")->SetKey("LC_SAIL");
    EXPECT_EQ(At<Text>("Both/Down")->GetText(), "Set sail");
    // "Set sail" has eight characters, but the blank makes no quad, which leaves seven.
    EXPECT_EQ(MeshAt("Row/Label").VertexCount(), 7 * 4);
    const float englishWidth = At<RectTransform>("Row")->Size().x;
    EXPECT_NEAR(TextExtension::GetTextLength(At<Text>("Row/Label"), "Set sail"), englishWidth, 1);

    // This label is inactive during the change of language, so it has to catch up when it is
    // switched on again.
    NodeAt("Hidden")->SetActive(false);
    LocalizationMgr::SetCurrentLanguage("cn");
    NodeAt("Hidden")->SetActive(true);
    EXPECT_EQ(At<Text>("Row/Label")->GetText(), "出\u00A0海");
    EXPECT_EQ(MeshAt("Row/Label").VertexCount(), 2 * 4);
    EXPECT_EQ(MeshAt("Hidden").VertexCount(), 2 * 4);
    EXPECT_LT(At<RectTransform>("Row")->Size().x, englishWidth);
    // The player's language is kept for the next run.
    LocalizationMgr::SetCurrentLanguage("en");
}

TEST_F(TextWidgetTest, LastOfKeyAndTextIsDrawn)
{
    Show(R"(
template Sample:
  /Keyed: {use: Label, text: ab, key: Ahoy}
  /Blank: {use: Label, text: ab, QELText: {DefaultBlank: true}}
  /Coloured: {use: Label, text: '<color=#FixSign1>a\n<color=#FixSign2>', QELText: {RichFixColor: true, FixColor: ["#f00"]}}
  /Tight: {use: [Label, Shrink], text: Far too long for it, size: [200, 40]})");
    // The key wins over the text given with it, so the four letters of "Ahoy" are drawn and not
    // "ab". A text set later from code wins in turn, which the loop below checks by its two quads.
    EXPECT_EQ(MeshAt("Keyed").VertexCount(), 4 * 4);
    EXPECT_EQ(MeshAt("Blank").VertexCount(), 0);
    for (const char* path : {"Keyed", "Blank"}) {
        At<Text>(path)->SetText("ab");
        EXPECT_EQ(MeshAt(path).VertexCount(), 2 * 4) << path;
    }
    // FixColor has one entry, so FixSign1 becomes that colour with full alpha and FixSign2 has
    // nothing to be replaced by.
    EXPECT_EQ(At<Text>("Coloured")->GetText(), "<color=#FF0000FF>a\n<color=#FixSign2>");
    EXPECT_THAT(At<QELText>("Tight")->CurFontSize, testing::AllOf(testing::Gt(16), testing::Lt(32)));
    EXPECT_EQ(At<QELText>("Tight")->VisibleLines, 1);
}

} // namespace
} // namespace QEL::UI
