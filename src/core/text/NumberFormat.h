#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Numbers as the player reads them: grouped below 100,000 ("99,999"), from there on shortened to a unit of the
/// language ("123.45K", "12.34万", "1.2 Mio."). Digits beyond the precision are cut off, never rounded up. A language
/// without units of its own uses the English ones. Forms that follow the current language belong to the main thread.
namespace QEL::Common {

/// The most digits that a shortened number shows, whole and decimal together.
inline constexpr int RSS_MAX_LENGTH = 5;
inline constexpr int OTHER_LENGTH = 4;

std::string FormatNumber(int64_t num, int precision);
std::string FormatNumber(int64_t num, int precision, std::string_view lang);

/// At most OTHER_LENGTH digits once shortened.
std::string FormatNumberThousands(int64_t num);

/// At most RSS_MAX_LENGTH digits once shortened.
std::string FormatRssNumber(int64_t num);

/// Grouped up to nine digits, in billions above.
std::string FormatNumberCombatPowerFull(int64_t num);

/// `billions` is the number of whole billions in `num`; only the first `limitUnit` units are used.
std::string FormatPowerNumber(int64_t num, int billions, int limitUnit);

/// Shortened from the first unit on, with one decimal.
std::string FormatNumberCombatPowerShort(int64_t num);

/// Shortened from the first English unit on, without decimals.
std::string FormatDamageNumber(int64_t num);

/// The text with every run of digits grouped. Throws when a run exceeds 64 bits.
std::string FormatNumberThousandsWithTxt(std::string_view text);

/// The count of decimal digits; 0 has none.
int NumberLength(int64_t num);

/// A byte count as in "1.5 KB".
std::string ToSizeSuffix(int64_t bytes, int decimalPlaces = 1);

} // namespace QEL::Common
