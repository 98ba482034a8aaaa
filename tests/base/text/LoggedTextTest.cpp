#include "base/text/LoggedText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

// What a peer sends reaches the log as text that a terminal, a viewer or a reader of the file shows as it is: nothing
// in it starts a line, moves the cursor or turns the direction of what follows.
TEST(LoggedText, ControlsSeparatorsAndDirectionMarksOfAnyRangeAreEscaped)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain é 水 🙂", "plain é 水 🙂"},
        {"a\nb\rc\td\\e", R"(a\nb\rc\td\\e)"},
        {"\x00\x1b[2J\x7f"s, R"(\x00\x1b[2J\x7f)"},
        {"\xff\xc3(", R"(\xff\xc3()"},
        {"next\xc2\x85line", R"(next\u0085line)"},
        {"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\u0080\\u009b\\u009f\u00a0"},
        {"user\u202etxt.exe", R"(user\u202etxt.exe)"},
        {"line\u2028para\u2029", R"(line\u2028para\u2029)"},
        {"\u200e\u200f\u061c\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069",
         R"(\u200e\u200f\u061c\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069)"},
        {"\u2027\u202f\u2065\u206a", "\u2027\u202f\u2065\u206a"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(base::LoggedText(text), shown + " (" + std::to_string(text.size()) + " bytes)") << shown;
    }
}

TEST(LoggedText, ALongTextIsCutAtACharacterAndKeepsItsSize)
{
    EXPECT_EQ(base::LoggedText(std::string(10, 'x'), 4), "xxxx… (10 bytes)");
    EXPECT_EQ(base::LoggedText("ab\u202ecd", 3), R"(ab\u202e… (7 bytes))");
    EXPECT_EQ(base::LoggedText(""), " (0 bytes)");
}

} // namespace
