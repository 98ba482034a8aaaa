/*
 * Covers the text helpers: parsing of whole values, splitting and trimming, conversion between
 * UTF-8, UTF-16 and UTF-32, and regular expressions over UTF-8. Many inputs hold characters of
 * several bytes, so that code which steps or cuts by bytes shows up.
 */
#include "base/text/Parse.h"
#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "base/text/Utf.h"

#include <gmock/gmock.h>

namespace base {
namespace {

using testing::ElementsAre;

TEST(Parse, TakesOnlyWholeValuesThatFit)
{
    EXPECT_EQ(TryParse<int>(" +12\n"), 12);
    EXPECT_EQ(TryParse<int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(TryParse<float>("-1.5e2"), -150.f);
    // A value too small for a float becomes zero, whereas one too large, such as 1e60 below, is
    // refused.
    EXPECT_EQ(TryParse<float>("1e-60"), 0.f);
    EXPECT_EQ(TryParse<bool>("TRUE"), true);
    // 2147483648 is one more than the largest int.
    for (const char* text : {"", " ", "1x", "1.0", "1 2", "+-1", "0x10", "2147483648"}) {
        EXPECT_EQ(TryParse<int>(text), std::nullopt) << text;
    }
    for (const char* text : {"", "1,5", "inf", "nan", "1e60", "1f"}) {
        EXPECT_EQ(TryParse<float>(text), std::nullopt) << text;
    }
    EXPECT_THROW(Parse<uint32_t>("-1"), FormatError);
}

TEST(Strings, SplitKeepsEmptyPartsUnlessAsked)
{
    EXPECT_THAT(Split(",a,,b,", ','), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(Split("", ','), ElementsAre(""));
    EXPECT_THAT(Split("a::b::", "::", SplitOptions::RemoveEmpty), ElementsAre("a", "b"));
    // A "\r\n" pair counts as one line end, and the final line end adds no empty part.
    EXPECT_THAT(SplitLines("a\r\n\nb\n"), ElementsAre("a", "", "b"));
    EXPECT_EQ(Join(", ", std::vector{1, 2}), "1, 2");
    // Replaced text is not searched again: the first two letters become "a", the third stays, and
    // the result is "aa".
    EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
}

TEST(Strings, TrimAndCaseLeaveOtherCharactersWhole)
{
    EXPECT_EQ(Trim("\u3000 à b à\t\u00A0"), "à b à");
    EXPECT_EQ(Trim("//", "/"), "");
    EXPECT_TRUE(IsBlank(" \u3000"));
    EXPECT_EQ(ToUpper("aé水z"), "Aé水Z");
    EXPECT_TRUE(EndsWithIgnoreCase("a.PNG", ".png"));
    EXPECT_FALSE(EndsWithIgnoreCase("g", ".png"));
    EXPECT_LT(CompareIgnoreCase("a", "B"), 0);
}

TEST(Utf, CountsSurrogatesAndMendsBrokenText)
{
    EXPECT_EQ(ToUtf16("a水😀"), u"a水😀");
    EXPECT_EQ(ToUtf8(u"a水😀"), "a水😀");
    EXPECT_EQ(Utf16Length("a水😀"), 4U);
    // The emoji takes two UTF-16 units, so a cut after two units leaves half of it, which becomes
    // a replacement character.
    EXPECT_EQ(Utf16Substring("a😀b", 0, 2), "a\uFFFD");
    // The last two bytes begin a three-byte character that never ends, and each of them gets its
    // own replacement character.
    EXPECT_EQ(ToUtf32("\xFFz\xE6\xB0"), U"\uFFFDz\uFFFD\uFFFD");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));
}

TEST(Regex, MatchesGroupsOverUnicode)
{
    const Regex pair(R"((?<key>\w+)=(\d+)?)");
    const std::vector<RegexMatch> matches = pair.Matches("水é=12 \xFF b=");
    ASSERT_EQ(matches.size(), 2U);
    EXPECT_EQ(matches[0]["key"], "水é");
    EXPECT_EQ(matches[0][2], "12");
    EXPECT_FALSE(matches[1].Groups[2].Success);
    // The replacement reads as group 2, then "$$" for one dollar sign, then group 1.
    EXPECT_EQ(pair.Replace("a=1;b=2", "$2$$$1"), "1$a;2$b");
    // The pattern matches emptily at each position; moving on by a whole character keeps 水 from
    // being split.
    EXPECT_EQ(Regex("x*").Replace("水b", "-"), "-水-b-");
    EXPECT_THAT(Regex(" +").Split("a  b"), ElementsAre("a", "b"));
    EXPECT_TRUE(Regex(Regex::Escape("A.[b]"), {.IgnoreCase = true}).IsMatch("a.[B]"));
    EXPECT_THROW(Regex("("), FormatError);
}

} // namespace
} // namespace base
