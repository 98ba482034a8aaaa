/*
 * Checks parsing, writing and reading of JSON values, where At and the As reads throw FormatError
 * and Get and the Or reads fall back.
 */
#include "base/json/Json.h"

#include <gmock/gmock.h>

namespace base {
namespace {

TEST(Json, KeepsKeyOrderAndKindsOfNumbers)
{
    // The first number is 2^53 + 1, which a double cannot hold, so it must stay an integer.
    const std::string text = R"({"z":9007199254740993,"a":[1.0,true,null,"水\n"],"m":{}})";
    const Json value = Json::Parse(text);
    EXPECT_EQ(value.Dump(), text);
    EXPECT_EQ(value.At("z").AsInt64(), 9007199254740993);
    EXPECT_TRUE(value.At("a").At(0).IsDouble());
    EXPECT_TRUE(Json::Parse("18446744073709551615").IsDouble());
    // Key order does not matter for equality, and of two equal keys the last one counts.
    EXPECT_EQ(Json::Parse(R"({"a":1,"b":2})"), Json::Parse(R"({"b":2,"a":0,"a":1})"));
}

TEST(Json, StrictReadsThrowWhereLenientOnesFallBack)
{
    const Json value = Json::Parse(R"({"text":"12","big":5000000000,"real":2.9,"huge":1e300})");
    EXPECT_THROW(value.At("none"), FormatError);
    EXPECT_THROW(value.At("text").AsInt(), FormatError);
    EXPECT_THROW(value.At("big").AsInt(), FormatError);
    EXPECT_EQ(value.Get("text").IntOr(-1), 12);
    EXPECT_EQ(value.Get("real").IntOr(-1), 2);
    // 5000000000 does not fit in 32 bits, so the fallback is given rather than a cut-off number.
    EXPECT_EQ(value.Get("big").IntOr(-1), -1);
    EXPECT_EQ(value.Get("huge").Int64Or(-1), -1);
    EXPECT_EQ(value.Get("none").Get("deeper").StringOr("no"), "no");
}

TEST(Json, CopiesAreDeepAndAValueMayTakeItsOwnChild)
{
    Json value;
    value["list"].Add(1).Add(Json::Object({{"k", "v"}}));
    const Json copy = value;
    // The source lives inside the value being overwritten, so it must be taken out before the old
    // content is freed.
    value = std::move(value["list"]);
    EXPECT_EQ(value.Dump(), R"([1,{"k":"v"}])");
    EXPECT_EQ(copy.At("list"), value);
    EXPECT_EQ(Json("\xFF").Dump(), "\"\uFFFD\"");
}

TEST(Json, RefusesMalformedAndBottomlessInput)
{
    for (const std::string& text :
         std::vector<std::string>{"", "{", "[1,]", "1 2", std::string(5000, '[') + std::string(5000, ']')}) {
        EXPECT_FALSE(Json::TryParse(text).has_value()) << text.substr(0, 10);
    }
}

} // namespace
} // namespace base
