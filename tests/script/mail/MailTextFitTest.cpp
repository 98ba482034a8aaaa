/*
 * Checks how a mail text is cut to the width of its label. Expected widths are summed from the
 * font's own character advances, so the tests hold for whatever default font is loaded.
 */
#include "base/text/Utf.h"
#include "engine/text/Font.h"
#include "engine/ui/text/Text.h"
#include "script/mail/LMailHelper.h"
#include "support/engine/UiTest.h"

namespace test {
namespace {

using ZUB::SDK::Mail::LMailHelper;

/// A label of the given width, in the default font at 20 pixels.
class MailTextFitTest : public UiTest
{
protected:
    base::Ref<engine::Text> Label(float width)
    {
        const base::Ref<engine::Text> label =
            AddRect(AddCanvas("Canvas")->GetNode(), "Label", {0, 0, width, 30})->AddComponent<engine::Text>();
        label->SetFontSize(20);
        return label;
    }

    // Must use the same size, 20, as Label sets, or the two would not compare.
    static int Width(std::u32string_view text)
    {
        int width = 0;
        for (const char32_t code : text) {
            width += engine::Font::Default()->Advance(code, 20);
        }
        return width;
    }
};

TEST_F(MailTextFitTest, ATextIsCutWhereItWouldReachTheWidthAndEndsInAnEllipsis)
{
    const std::string value = "Harbour tax";
    const int full = Width(U"Harbour tax");
    const int ellipsis = Width(U"\u2026");
    // If the ellipsis were as wide as the text, the cases below would not differ.
    ASSERT_GT(full, ellipsis);

    // One pixel more than the text needs is enough to leave it whole.
    const base::Ref<engine::Text> roomy = Label(static_cast<float>(full + 1));
    EXPECT_FALSE(LMailHelper::SetTextWithEllipsis(*roomy, value));
    EXPECT_EQ(roomy->GetText(), value);
    EXPECT_EQ(LMailHelper::CalculateLengthOfText(*roomy, value, true), full);

    // A text exactly as wide as the label is cut: the last character would reach the edge.
    const base::Ref<engine::Text> exact = Label(static_cast<float>(full));
    EXPECT_TRUE(LMailHelper::SetTextWithEllipsis(*exact, value));
    const std::string cut = exact->GetText();
    EXPECT_TRUE(cut.ends_with("\u2026")) << cut;
    EXPECT_LT(Width(base::ToUtf32(cut)), full);
    // Without its ellipsis, the rest must be an unchanged beginning of the text.
    EXPECT_TRUE(value.starts_with(cut.substr(0, cut.size() - std::string("\u2026").size())));

    // No character fits beside the ellipsis, which is still shown alone.
    const base::Ref<engine::Text> narrow = Label(static_cast<float>(ellipsis));
    EXPECT_TRUE(LMailHelper::SetTextWithEllipsis(*narrow, value));
    EXPECT_EQ(narrow->GetText(), "\u2026");

    // An empty text counts as fitting and clears the label.
    EXPECT_FALSE(LMailHelper::SetTextWithEllipsis(*narrow, ""));
    EXPECT_EQ(narrow->GetText(), "");
}

} // namespace
} // namespace test
