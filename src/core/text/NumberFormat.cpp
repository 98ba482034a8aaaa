/*
 * Shortens numbers along one path: ChooseUnit picks a unit from the language's table, Truncate
 * cuts the number to the wanted decimals in integer arithmetic, and InUnits turns the result into
 * text. The public forms differ in where they start to shorten, how they settle the precision and
 * how many units they allow. NumberLength steers these choices, so a negative number gets the same
 * unit and precision as its positive twin. ToSizeSuffix stands apart, with its own suffixes and
 * steps of 1024.
 */
#include "core/text/NumberFormat.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/math/NumberHelpers.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace QEL::Common {
namespace {

/// A unit that applies from `Digit` decimal digits on, and is worth 10 ^ (Digit - 1).
struct IntUnitMappingInfo
{
    std::string_view Suffix;
    int Digit = 0;
};

using Units = std::vector<IntUnitMappingInfo>;

constexpr std::string_view kEnglish = "en";
constexpr int kParseDigit = 6; // numbers with fewer digits are shown whole
constexpr int kAllUnits = 4;

const std::map<std::string_view, Units>& IntUnitMaping()
{
    // Each list must run from the smallest unit to the largest, because ChooseUnit stops at the
    // first one that the number does not reach. The table is built once and stays, so pointers to
    // its entries remain valid.
    static const std::map<std::string_view, Units> units = {
        {"cn", {{"万", 5}, {"亿", 9}, {"兆", 13}}},
        {"zh", {{"萬", 5}, {"億", 9}, {"兆", 13}}},
        {"en", {{"K", 4}, {"M", 7}, {"B", 10}, {"T", 13}}},
        {"es", {{" mil", 4}, {" M", 7}, {" mil M", 10}, {" B", 13}}},
        {"de", {{" K", 4}, {" Mio.", 7}, {" Mrd.", 10}, {" Bio.", 13}}},
        {"ru", {{"K", 4}, {"M", 7}, {"B", 10}, {"T", 13}}},
        {"fr", {{" k", 4}, {" M", 7}, {" Md", 10}, {" Bn", 13}}},
        {"jp", {{"万", 5}, {"億", 9}, {"兆", 13}}},
        {"kr", {{"만", 5}, {"억", 9}, {"조", 13}}},
        {"sp", {{"K", 4}, {"M", 7}, {"Md", 10}, {"B", 13}}},
        {"po", {{"K", 4}, {"M", 7}, {"Md", 10}, {"B", 13}}},
        {"vi", {{" N", 4}, {" Tr", 7}, {" T", 10}, {" NT", 13}}},
        {"tr", {{"K", 4}, {"M", 7}, {"Md", 10}, {"B", 13}}},
    };
    return units;
}

// An exponent of 0 or below gives 1. The highest that fits into 64 bits is 18.
int64_t PowerOfTen(int exponent)
{
    int64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

std::string WithDecimals(double value, int decimals)
{
    return Format("{0:N" + std::to_string(decimals) + "}", value);
}

std::string Grouped(int64_t num, std::string_view language)
{
    std::string text = Format("{0:N0}", num);
    if (language == "sp") {
        // This works on whole numbers only: with decimals, the grouping marks and the decimal
        // point would both end up as dots.
        std::ranges::replace(text, ',', '.');
    }
    return text;
}

/// The largest of the language's first `limit` units that the number reaches, if any.
const IntUnitMappingInfo* ChooseUnit(int64_t num, std::string_view language, int limit)
{
    const Units& units = IntUnitMaping().at(IntUnitMaping().contains(language) ? language : kEnglish);
    const IntUnitMappingInfo* chosen = nullptr;
    for (const IntUnitMappingInfo& unit : units) {
        // In English, 12,345,678 has 8 digits: it passes K (4) and M (7) and stops at B (10), so M
        // is chosen. A number below the first unit leaves the result null.
        if (limit-- <= 0 || NumberLength(num) < unit.Digit) {
            break;
        }
        chosen = &unit;
    }
    return chosen;
}

/// The number in the unit, times 10 ^ precision.
int64_t Truncate(int64_t num, const IntUnitMappingInfo& unit, int precision)
{
    // 1,234,567 in M with precision 2 is divided by 10 ^ (7 - 1 - 2) = 10,000, which gives 123, to
    // be read as 1.23. The precision must not exceed Digit - 1, or the exponent turns negative.
    return num / PowerOfTen(unit.Digit - 1 - precision);
}

std::string InUnits(int64_t num, int precision, std::string_view language, int limit)
{
    const IntUnitMappingInfo* unit = ChooseUnit(num, language, limit);
    if (!unit) {
        return std::to_string(num);
    }
    precision = std::clamp(precision, 0, unit->Digit - 1);
    const int64_t scale = PowerOfTen(precision);
    const int64_t truncated = Truncate(num, *unit, precision);
    // More than four whole digits drop both decimals and grouping, as in "12345T". Otherwise the
    // decimals were already cut by Truncate, so formatting has nothing left to round up: 1,999,999
    // with precision 1 becomes 19, then "1.9M" and not "2.0M".
    std::string text = NumberLength(truncated / scale) > 4 && truncated > 0
                           ? std::to_string(truncated / scale)
                           : WithDecimals(static_cast<double>(truncated) / static_cast<double>(scale), precision);
    return text.append(unit->Suffix);
}

/// Keeps as many of two decimals as fit into the budget of digits.
std::string WithinDigits(int64_t num, int budget)
{
    const std::string language = LocalizationMgr::CurrentLanguage();
    if (NumberLength(num) < kParseDigit) {
        return Grouped(num, language);
    }
    // The pointer is not null here, since the number has at least six digits and the first unit of
    // each language starts at four or five. A new language must keep to that.
    const IntUnitMappingInfo& unit = *ChooseUnit(num, language, kAllUnits);
    int precision = 2;
    // 123,456 in K gives 12345 at precision 2, which is over a budget of 4, then 1234 at precision
    // 1, hence "123.4K". A budget of 5 keeps "123.45K".
    while (precision > 0 && NumberLength(Truncate(num, unit, precision)) > budget) {
        --precision;
    }
    return InUnits(num, precision, language, kAllUnits);
}

std::string SizeText(double bytes, int decimalPlaces)
{
    constexpr std::array kSizeSuffixes = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    size_t step = 0;
    // The limit is 1000 although a step is 1024, so the number shown stays below four whole
    // digits: 1000 bytes read "1.0 KB" with one decimal. Testing the rounded value also moves
    // 999.96 on, which would otherwise appear as 1000.0.
    for (; Round(bytes, decimalPlaces) >= 1000; ++step) {
        bytes /= 1024;
    }
    return WithDecimals(Round(bytes, decimalPlaces), decimalPlaces) + " " + kSizeSuffixes.at(step);
}

} // namespace

std::string FormatNumber(int64_t num, int precision)
{
    return FormatNumber(num, precision, LocalizationMgr::CurrentLanguage());
}

std::string FormatNumber(int64_t num, int precision, std::string_view lang)
{
    if (!IntUnitMaping().contains(lang)) {
        D::I().Warning("本地化中没有设置对应语言，将默认映射到en");
    }
    return NumberLength(num) < kParseDigit ? Grouped(num, lang) : InUnits(num, precision, lang, kAllUnits);
}

std::string FormatNumberThousands(int64_t num)
{
    return WithinDigits(num, OTHER_LENGTH);
}

std::string FormatRssNumber(int64_t num)
{
    return WithinDigits(num, RSS_MAX_LENGTH);
}

std::string FormatNumberCombatPowerFull(int64_t num)
{
    if (NumberLength(num) <= 9) {
        return Grouped(num, LocalizationMgr::CurrentLanguage());
    }
    // A 64-bit number can hold about 9.2 billion billions, more than an int takes, so the quotient
    // is clamped before the cast.
    const int64_t billions = std::clamp<int64_t>(num / PowerOfTen(9), INT32_MIN, INT32_MAX);
    return FormatPowerNumber(num, static_cast<int>(billions), 3);
}

std::string FormatPowerNumber(int64_t num, int billions, int limitUnit)
{
    const int digits = NumberLength(billions);
    if (digits >= 4) {
        return Grouped(billions, LocalizationMgr::CurrentLanguage()) + "B";
    }
    // Whole digits and decimals add up to four: 12,345,678,901 has 12 billions, so two decimals
    // remain and the text is "12.34B".
    return InUnits(num, 4 - digits, kEnglish, limitUnit);
}

std::string FormatNumberCombatPowerShort(int64_t num)
{
    return InUnits(num, 1, LocalizationMgr::CurrentLanguage(), 3);
}

std::string FormatDamageNumber(int64_t num)
{
    return InUnits(num, 0, kEnglish, kAllUnits);
}

std::string FormatNumberThousandsWithTxt(std::string_view text)
{
    constexpr std::string_view kDigits = "0123456789";
    std::string result;
    for (size_t start = text.find_first_of(kDigits); start != text.npos; start = text.find_first_of(kDigits)) {
        // A run that ends the text yields npos, which must become the text's size before
        // remove_prefix uses it. "HP 12000/15000" turns into "HP 12,000/15,000" in two rounds.
        const size_t end = std::min(text.find_first_not_of(kDigits, start), text.size());
        result += text.substr(0, start);
        result += Grouped(Parse<int64_t>(text.substr(start, end - start)), LocalizationMgr::CurrentLanguage());
        text.remove_prefix(end);
    }
    return result.append(text);
}

// Division moves towards zero, so negative numbers are counted without being negated, which the
// lowest 64-bit value would not survive.
int NumberLength(int64_t num)
{
    int digits = 0;
    for (; num != 0; num /= 10) {
        ++digits;
    }
    return digits;
}

std::string ToSizeSuffix(int64_t bytes, int decimalPlaces)
{
    // The conversion comes before the negation, because the lowest 64-bit value has no positive
    // twin in int64_t.
    const auto size = static_cast<double>(bytes);
    return bytes < 0 ? "-" + SizeText(-size, 1) : SizeText(size, decimalPlaces);
}

} // namespace QEL::Common
