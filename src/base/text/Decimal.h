#pragma once

#include <cstdint>
#include <string>

namespace base::detail {

/// A number as decimal digits, which is where formats round: 2.675f is 2.675 here and so becomes "2.68", although
/// the nearest binary value lies just below.
class Decimal
{
public:
    Decimal(uint64_t magnitude, bool negative);
    /// The value must be finite.
    Decimal(double value, int significantDigits);

    /// Zero is never negative.
    bool IsNegative() const { return m_Negative && !IsZero(); }
    bool IsZero() const { return m_Digits.empty(); }
    /// The power of ten of the first digit.
    int Exponent() const { return IsZero() ? 0 : m_Point - 1; }

    void MultiplyByPowerOfTen(int exponent) { m_Point += exponent; }
    /// Halves round away from zero.
    void RoundToDigits(int count);
    void RoundToDecimals(int count) { RoundToDigits(m_Point + count); }

    /// The digits before and after the point, padded with zeros to at least so many.
    std::string Whole(int minDigits) const;
    std::string Fraction(int minDigits) const;

private:
    void DropTrailingZeros();

    std::string m_Digits;
    /// How many digits stand before the point; it may lie outside them.
    int m_Point = 0;
    bool m_Negative = false;
};

} // namespace base::detail
