/*
 * Reads vectors and dates from config bytes, and parses the texts that stand for vectors, dates,
 * durations, amounts and lists. Text parsing rests on a few shared helpers: commas separate the
 * parts of one value, and "@" separates the elements of a list, each of which goes through the
 * parser for a single element. Durations go their own way, through a search for each unit.
 */
#include "config/codec/Util.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "config/codec/CodecUtil.h"
#include "config/tables/common.h"

#include <array>

namespace Cfg::inline Inner::Util {
namespace {

template <size_t Count>
std::array<float, Count> ParseComponents(std::string_view text)
{
    std::array<float, Count> components{};
    if (text.empty()) {
        return components;
    }
    const std::vector<std::string> parts = Split(text, ',');
    // Only too few parts fail; numbers beyond Count are ignored, so "1,2,3" read as two components
    // gives 1 and 2.
    if (parts.size() < Count) {
        throw FormatError(Format("'{0}' has fewer than {1} numbers", text, Count));
    }
    for (size_t i = 0; i < Count; ++i) {
        components[i] = Parse<float>(parts[i]);
    }
    return components;
}

template <class Amount>
Amount ParseAmount(std::string_view text)
{
    const std::vector<std::string> parts = Split(text, ',');
    // "7,30" gives Id 7 and Val 30, and "7" gives Val 0; parts after the second are ignored.
    return {.Id = Parse<int64_t>(parts[0]), .Val = parts.size() > 1 ? Parse<int64_t>(parts[1]) : 0};
}

template <class Element>
std::vector<Element> ParseList(std::string_view text, Element (*parse)(std::string_view))
{
    std::vector<Element> list;
    // For amounts, "1,5@2" gives {1, 5} and {2, 0}. An element that fails to parse fails the whole
    // list.
    for (const std::string& part : Split(text, '@')) {
        list.push_back(parse(part));
    }
    return list;
}

} // namespace

Vector2 DecodeV2(ByteReader& reader)
{
    // Braces evaluate their items from left to right, so x is read before y; as plain function
    // arguments the two reads could swap.
    return {CodecUtil::DecodeFloat(reader), CodecUtil::DecodeFloat(reader)};
}

Vector3 DecodeV3(ByteReader& reader)
{
    return {CodecUtil::DecodeFloat(reader), CodecUtil::DecodeFloat(reader), CodecUtil::DecodeFloat(reader)};
}

DateTime DecodeDateTime(ByteReader& reader)
{
    return StrToDateTime(CodecUtil::DecodeString(reader));
}

DateTime StrToDateTime(std::string_view text)
{
    // The length alone picks the form: "2024-02-03" has 10 characters and is held to the date
    // form, while "2024-2-3" has 8, is held to the longer one and fails.
    const std::string_view format = text.size() == DateFormatter.size() ? DateFormatter : TimeFormatter;
    // The parser takes many more forms, but only a text of this one prints back as itself.
    const std::optional<DateTime> time = DateTime::TryParse(text);
    if (!time || time->ToString(format) != text) {
        throw FormatError(Format("'{0}' is not a date of the form {1}", text, format));
    }
    return *time;
}

int64_t StrToTime(std::string_view text)
{
    const std::string lower = ToLower(text);
    const int64_t milliseconds = FindBeforeNum(lower, "ms");
    // Left in, that unit would pass for the "m" and the "s" below.
    const std::string rest = Replace(lower, Format("{0}ms", milliseconds), "");
    // For "1d2h3m4s5ms" the parts are 4,000, 180,000, 7,200,000 and 86,400,000, which with the 5
    // make 93,784,005. The unsigned length makes an overflowing product wrap instead of being
    // undefined.
    const auto part = [&](std::string_view unit, uint64_t length) { return FindBeforeNum(rest, unit) * length; };
    return static_cast<int64_t>(milliseconds + part("s", 1000) + part("m", ONE_MINUTE) + part("h", ONE_HOUR) +
                                part("d", ONE_DAY));
}

int64_t FindBeforeNum(std::string_view text, std::string_view flag)
{
    // Only the first match counts, so "1h2h" gives 1 for "h", and a first match without digits
    // gives 0 even if a later one has them.
    size_t end = text.find(flag);
    if (end == std::string_view::npos) {
        return 0;
    }
    uint64_t number = 0;
    // Walks back from the flag, lowest digit first: "12h" adds 2 * 1, then 1 * 10. A minus sign
    // ends the walk like any other non-digit, so it is ignored.
    for (uint64_t place = 1; end > 0 && IsAsciiDigit(text[end - 1]); --end, place *= 10) {
        number += (text[end - 1] - '0') * place;
    }
    return static_cast<int64_t>(number);
}

Vector2 StrToV2(std::string_view text)
{
    const auto [x, y] = ParseComponents<2>(text);
    return {x, y};
}

Vector3 StrToV3(std::string_view text)
{
    const auto [x, y, z] = ParseComponents<3>(text);
    return {x, y, z};
}

XCfg::AssetCost StrToAssetCost(std::string_view text)
{
    return ParseAmount<XCfg::AssetCost>(text);
}

XCfg::AssetAdd StrToAssetAdd(std::string_view text)
{
    return ParseAmount<XCfg::AssetAdd>(text);
}

std::vector<XCfg::AssetCost> StrToListAssetCost(std::string_view text)
{
    return ParseList(text, &StrToAssetCost);
}

std::vector<XCfg::AssetAdd> StrToListAssetAdd(std::string_view text)
{
    return ParseList(text, &StrToAssetAdd);
}

std::vector<int32_t> StrToListint(std::string_view text)
{
    return ParseList(text, &Parse<int32_t>);
}

std::vector<int64_t> StrToListlong(std::string_view text)
{
    return ParseList(text, &Parse<int64_t>);
}

} // namespace Cfg::inline Inner::Util
