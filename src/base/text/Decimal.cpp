/*
 * Keeps a number as its significant digits and the place of the point, so that rounding is an edit
 * of text. Trailing zeros are dropped after each change of the digits, which leaves zero as the
 * one number without digits. Whole() and Fraction() put the dropped zeros back.
 */
#include "base/text/Decimal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace base::detail {

// The point is taken before the zeros go: 1200 becomes "12" with the point at 4.
Decimal::Decimal(uint64_t magnitude, bool negative)
    : m_Digits(std::to_string(magnitude)), m_Point(static_cast<int>(m_Digits.size())), m_Negative(negative)
{
    DropTrailingZeros();
}

Decimal::Decimal(double value, int significantDigits) : m_Negative(value < 0)
{
    const std::string scientific = fmt::format("{:.{}e}", std::abs(value), significantDigits - 1);
    const size_t exponentMark = scientific.find('e');
    m_Digits = scientific.substr(0, exponentMark);
    std::erase(m_Digits, '.');
    m_Point = std::stoi(scientific.substr(exponentMark + 1)) + 1;
    DropTrailingZeros();
}

void Decimal::RoundToDigits(int count)
{
    if (count >= std::ssize(m_Digits)) {
        return;
    }
    // A count of 0 can still round up, 0.5 to 1; a negative one cannot, as 0.05 without decimals
    // is 0.
    const bool roundUp = count >= 0 && m_Digits[static_cast<size_t>(count)] >= '5';
    m_Digits.resize(static_cast<size_t>(std::max(count, 0)));
    if (!roundUp) {
        DropTrailingZeros();
        return;
    }
    // Nines at the end carry and become dropped zeros: "199" turns into "2" with the point
    // unmoved, while "999" turns into "1" with the point one further.
    m_Digits.erase(m_Digits.find_last_not_of('9') + 1);
    if (m_Digits.empty()) {
        m_Digits = "1";
        ++m_Point;
    } else {
        ++m_Digits.back();
    }
}

std::string Decimal::Whole(int minDigits) const
{
    const int count = IsZero() ? 0 : std::max(m_Point, 0);
    std::string digits = m_Digits;
    digits.resize(static_cast<size_t>(count), '0');
    return std::string(static_cast<size_t>(std::max(minDigits - count, 0)), '0') + digits;
}

std::string Decimal::Fraction(int minDigits) const
{
    std::string digits;
    // With a negative point, zeros come before the digits: 0.05 is "5" at -1 and gives "05".
    if (!IsZero() && m_Point < std::ssize(m_Digits)) {
        digits = m_Point < 0 ? std::string(static_cast<size_t>(-m_Point), '0') + m_Digits
                             : m_Digits.substr(static_cast<size_t>(m_Point));
    }
    digits.resize(std::max(digits.size(), static_cast<size_t>(minDigits)), '0');
    return digits;
}

void Decimal::DropTrailingZeros()
{
    m_Digits.erase(m_Digits.find_last_not_of('0') + 1);
}

} // namespace base::detail
