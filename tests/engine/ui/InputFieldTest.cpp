/*
 * Drives a focused InputField through queued keys, text and touches, and checks its text, caret,
 * events and visible part. SetUp ends with the tap that focuses the field, which every test takes
 * for granted. Type and Press each queue their input and then run one frame. Field holds the full
 * text, while Label shows just the part that fits.
 */
#include "engine/ui/controls/InputField.h"

#include "engine/host/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/text/Text.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

/// A focused field with room for two lines.
class InputFieldTest : public test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A line at font size 20 takes 25, so a height of 55 holds two lines but not three.
        const Ref<Node> node = AddImage(Root, "Field", {0, 0, 200, 55});
        Label = AddRect(node, "Label", {0, 0, 200, 55})->AddComponent<Text>();
        Label->SetFontSize(20);
        Field = node->AddComponent<InputField>();
        Field->TextComponent = Label;
        Field->Placeholder = AddRect(node, "Hint", {})->AddComponent<Text>();
        Step();
        Thumb.Tap(node);
    }

    void Type(std::string text)
    {
        InputQueue::Text(std::move(text));
        Step();
    }

    // Queues modifier down, key down, key up and modifier up, all for one frame. The field
    // therefore has to take the events in their order rather than look at which keys are held at
    // the end.
    void Press(KeyCode key, KeyCode modifier = KeyCode::None)
    {
        for (const auto& [code, down] : {std::pair(modifier, true), {key, true}, {key, false}, {modifier, false}}) {
            if (code != KeyCode::None) {
                InputQueue::Key(code, down);
            }
        }
        Step();
    }

    Ref<InputField> Field;
    Ref<Text> Label;
};

TEST_F(InputFieldTest, EditsWholeCharacters)
{
    Type("a😀海b");
    EXPECT_FALSE(Field->Placeholder->Enabled());
    Press(KeyCode::LeftArrow);
    // Selects the one character left of the caret, which stands before "b". After the cut the
    // caret is behind the emoji, and Backspace must remove all of its four UTF-8 bytes.
    Press(KeyCode::LeftArrow, KeyCode::LeftShift);
    Press(KeyCode::X, KeyCode::LeftControl);
    EXPECT_EQ(Clipboard::Text(), "海");
    Press(KeyCode::Backspace);
    Press(KeyCode::Home);
    Press(KeyCode::V, KeyCode::LeftControl);
    EXPECT_EQ(Label->GetText(), "海ab");

    Press(KeyCode::A, KeyCode::LeftControl);
    Press(KeyCode::Delete);
    EXPECT_TRUE(Field->Placeholder->Enabled());
}

TEST_F(InputFieldTest, PointerPlacesTheCaretAndSelects)
{
    Type("海海海海海");
    // The press must put the caret behind the first character and the lift behind the fourth, so
    // that the typed dash replaces the three between them.
    Thumb.Swipe({22, 40}, {75, 40});
    Type("-");
    EXPECT_EQ(Field->GetText(), "海-海");
}

TEST_F(InputFieldTest, ValidatorLimitAndLineTypeFilterEveryWayIn)
{
    Field->CharacterLimit = 4;
    // Returning 0 drops the character, and clearing the bit 0x20 makes ASCII letters upper case. A
    // line break passes unchanged, so it is the line type that must remove it.
    Field->OnValidateInput = [](const std::string&, int, char32_t code) { return code == U'x' ? 0 : code & ~0x20u; };
    Type("axb");
    EXPECT_EQ(Field->GetText(), "AB");
    Field->SetText("c\ndxefg");
    // The dropped line break and "x" do not use up the limit of four. Only "g" is too many.
    EXPECT_EQ(Field->GetText(), "CDEF");
}

TEST_F(InputFieldTest, EnterSubmitsEscapeRestoresAndATapElsewhereEnds)
{
    std::vector<std::string> events;
    Field->OnSubmit.Add([&](const std::string& text) { events.push_back("submit " + text); });
    Field->OnEndEdit.Add([&](const std::string& text) { events.push_back("end " + text); });

    Type("a");
    Press(KeyCode::Return);
    EXPECT_EQ(Field->Keyboard(), KeyboardStatus::Done);
    // The field has lost its focus with Return, so this text must reach nobody.
    Type("unheard");
    Thumb.Tap(Field->GetNode());
    Type("b");
    // Brings back the text from the start of this edit, "a", and reports that as the end. The next
    // edit goes on from it and ends as "ac".
    Press(KeyCode::Escape);
    Thumb.Tap(Field->GetNode());
    Type("c");
    Thumb.Tap({600, 600});
    EXPECT_THAT(events, ElementsAre("submit a", "end a", "end a", "end ac"));
    EXPECT_FALSE(Input::IsTextEntryActive());
}

TEST_F(InputFieldTest, LongTextScrollsWithTheCaret)
{
    Type("first of far too many words, up to the last");
    EXPECT_THAT(Label->GetText(), EndsWith("last"));
    EXPECT_LE(Label->PreferredWidth(), 200);
    Press(KeyCode::Home);
    EXPECT_THAT(Label->GetText(), StartsWith("first"));

    Field->SetLineType(LineType::MultiLineNewline);
    Field->SetText("1\n2");
    // Adding a third line at the end pushes the first out of the two that fit. Going up twice
    // brings it back, with the caret still in column 1, behind the "1".
    Press(KeyCode::End);
    Press(KeyCode::Return);
    Type("3");
    EXPECT_EQ(Label->GetText(), "2\n3");
    Press(KeyCode::UpArrow);
    Press(KeyCode::UpArrow);
    EXPECT_EQ(Label->GetText(), "1\n2");
    EXPECT_EQ(Field->CaretPosition(), 1);
}

} // namespace
} // namespace engine
