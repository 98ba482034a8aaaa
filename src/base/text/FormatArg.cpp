/*
 * Turns numbers into text by way of Decimal, so that rounding and layout work on decimal digits.
 * The integer entry points meet in FormatInteger and the real ones in FormatReal. Each handles the
 * letters that belong to its kind alone, D and X or R, sends pictures to FormatPicture and leaves
 * the rest to FormatStandard. Helpers that round or shift take their Decimal by value, so the
 * caller's number stays as it was.
 */
#include "base/text/FormatArg.h"

#include "base/text/Decimal.h"
#include "base/text/FormatError.h"
#include "base/text/NumberPicture.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace base::detail {
namespace {

/// A letter with an optional precision, such as "F2".
struct StandardFormat
{
    char Letter = 'G';
    bool LowerCase = false;
    // When empty, the letter decides: 2 decimals for F, N and P, 6 for E, and the digits of the
    // number's type for G.
    std::optional<int> Precision;
};

std::optional<StandardFormat> ReadStandardFormat(std::string_view format)
{
    if (format.empty()) {
        return StandardFormat();
    }
    const std::string_view digits = format.substr(1);
    // What is not one letter with at most two digits is left to be read as a picture: "F2" is
    // standard, "0.##" is not, and neither is "F100".
    if (!IsAsciiLetter(format[0]) || digits.size() > 2 || !std::ranges::all_of(digits, IsAsciiDigit)) {
        return std::nullopt;
    }
    const char letter = ToUpper(format)[0];
    return StandardFormat{letter, letter != format[0], TryParse<int>(digits)};
}

// `whole` comes separately because callers pad or group it first. The sign is asked of the rounded
// number, so -0.001 with "F2" is "0.00" without a minus.
std::string WithSign(const Decimal& number, const std::string& whole, int minDecimals)
{
    const std::string fraction = number.Fraction(minDecimals);
    return (number.IsNegative() ? "-" : "") + whole + (fraction.empty() ? "" : ".") + fraction;
}

std::string Fixed(Decimal number, int decimals, bool grouped)
{
    // Rounding comes before the digits are read, as a carry can lengthen the whole part: 9.995
    // with "F2" is "10.00".
    number.RoundToDecimals(decimals);
    return WithSign(number, grouped ? GroupThousands(number.Whole(1)) : number.Whole(1), decimals);
}

std::string Scientific(Decimal number, int minDecimals, int exponentDigits, bool lowerCase)
{
    // The exponent must be read before the shift that brings it to 0. Callers round first, so a
    // carry is already in it. The width below has one more for the sign: 3 digits show an exponent
    // of 3 as "+003".
    const int exponent = number.Exponent();
    number.MultiplyByPowerOfTen(-exponent);
    return fmt::format("{}{}{:+0{}}", WithSign(number, number.Whole(1), minDecimals), lowerCase ? 'e' : 'E', exponent,
                       exponentDigits + 1);
}

std::string General(Decimal number, int digits, bool lowerCase)
{
    number.RoundToDigits(digits);
    // Judged after rounding. With 7 digits, 0.0001 and 1234567 stay plain, while 0.00001 becomes
    // "1E-05" and 12345678 becomes "1.234568E+07".
    const bool plain = number.Exponent() > -5 && number.Exponent() < digits;
    return plain ? WithSign(number, number.Whole(1), 0) : Scientific(number, 0, 2, lowerCase);
}

std::string FormatStandard(Decimal number, const StandardFormat& format, int defaultDigits)
{
    const int precision = format.Precision.value_or(0);
    switch (format.Letter) {
    case 'F':
    case 'N':
        return Fixed(number, format.Precision.value_or(2), format.Letter == 'N');
    case 'P':
        // Moves the point before rounding, so the precision counts decimals of the percentage:
        // 0.1234 is "12.34 %".
        number.MultiplyByPowerOfTen(2);
        return Fixed(number, format.Precision.value_or(2), true) + " %";
    case 'E':
        // One digit more than the precision, for the digit before the point.
        number.RoundToDigits(format.Precision.value_or(6) + 1);
        return Scientific(number, format.Precision.value_or(6), 3, format.LowerCase);
    case 'G':
        return General(number, precision > 0 ? precision : defaultDigits, format.LowerCase);
    default:
        throw FormatError(fmt::format("The format '{}' does not apply to this kind of number.", format.Letter));
    }
}

/// `bits` is what hexadecimal formats show: the two's complement of a negative number.
std::string FormatInteger(const Decimal& number, uint64_t bits, std::string_view format)
{
    const std::optional<StandardFormat> standard = ReadStandardFormat(format);
    if (!standard) {
        return FormatPicture(number, format);
    }
    // At least 1, so that zero still shows a digit. The sign is not counted: -42 with "D5" is
    // "-00042".
    const int width = std::max(standard->Precision.value_or(1), 1);
    if (standard->Letter == 'D') {
        return WithSign(number, number.Whole(width), 0);
    }
    if (standard->Letter == 'X') {
        return standard->LowerCase ? fmt::format("{:0{}x}", bits, width) : fmt::format("{:0{}X}", bits, width);
    }
    // 20 digits, as many as the largest uint64_t has, so G without a precision never rounds an
    // integer.
    return FormatStandard(number, *standard, std::numeric_limits<uint64_t>::digits10 + 1);
}

template <class Real>
std::string FormatReal(Real value, int digits, std::string_view format)
{
    // Comes before the format is looked at, because Decimal takes finite values only; any format
    // gives the same text here.
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    }
    const std::optional<StandardFormat> standard = ReadStandardFormat(format);
    if (!standard) {
        return FormatPicture(Decimal(value, digits), format);
    }
    constexpr int exactDigits = std::numeric_limits<Real>::max_digits10;
    if (standard->Letter == 'R') {
        // Tries the usual digits and keeps them if they read back as the same value. The double
        // 0.1 + 0.2 gives "0.3", which does not, so 17 digits are used: "0.30000000000000004".
        const std::string brief = General(Decimal(value, digits), digits, false);
        return TryParse<Real>(brief) == value ? brief : General(Decimal(value, exactDigits), exactDigits, false);
    }
    // Only G and E count significant digits, so only they can ask for more than the usual number.
    // A float with "E6" needs 7 and keeps to them; "E7" needs 8 and is converted with 9. F, N and
    // P count decimals and stay with the usual digits.
    const bool countsDigits = standard->Letter == 'G' || standard->Letter == 'E';
    const int asked = standard->Precision.value_or(0) + (standard->Letter == 'E' ? 1 : 0);
    return FormatStandard(Decimal(value, countsDigits && asked > digits ? exactDigits : digits), *standard, digits);
}

} // namespace

std::string FormatSigned(int64_t value, int byteWidth, std::string_view format)
{
    if (format.empty()) {
        return std::to_string(value);
    }
    const auto bits = static_cast<uint64_t>(value);
    // Cuts the sign extension down to the width of the original type: -1 of one byte shows as
    // "FF", not as sixteen digits. The width must be 1 to 8, since 0 would shift by 64.
    const uint64_t mask = ~uint64_t{0} >> (64 - 8 * byteWidth);
    // Negates in unsigned arithmetic, because the lowest int64_t has no positive counterpart.
    return FormatInteger(Decimal(value < 0 ? ~bits + 1 : bits, value < 0), bits & mask, format);
}

std::string FormatUnsigned(uint64_t value, std::string_view format)
{
    return format.empty() ? std::to_string(value) : FormatInteger(Decimal(value, false), value, format);
}

std::string FormatFloat(float value, std::string_view format)
{
    return FormatReal(value, 7, format);
}

std::string FormatDouble(double value, std::string_view format)
{
    return FormatReal(value, 15, format);
}

} // namespace base::detail
