#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/time/DateTime.h"
#include "config/Fwd.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace XCfg {
struct AssetAdd;
struct AssetCost;
} // namespace XCfg

/// Vectors, dates, durations and lists as designers write them. A malformed text throws `FormatError`. For any thread.
namespace Cfg::inline Inner::Util {

/// In milliseconds.
inline constexpr int32_t ONE_MINUTE = 60'000;
inline constexpr int32_t ONE_HOUR = 60 * ONE_MINUTE;
inline constexpr int32_t ONE_DAY = 24 * ONE_HOUR;
inline constexpr int32_t ONE_WEEK = 7 * ONE_DAY;

inline constexpr std::string_view DateFormatter = "yyyy-MM-dd";
inline constexpr std::string_view TimeFormatter = "yyyy-MM-dd HH:mm:ss";

Vector2 DecodeV2(ByteReader& reader);
Vector3 DecodeV3(ByteReader& reader);
DateTime DecodeDateTime(ByteReader& reader);

/// Takes exactly one of the two formats above.
DateTime StrToDateTime(std::string_view text);

/// The milliseconds of a text such as "1d2h3m4s5ms". It never fails: a number without a unit counts for nothing.
int64_t StrToTime(std::string_view text);
/// The digits just before the first `flag`; 0 if there are none.
int64_t FindBeforeNum(std::string_view text, std::string_view flag);

/// Numbers between commas; the empty text is the zero vector. Throws FormatError for a text of fewer numbers than
/// components, or for a part that is no number.
Vector2 StrToV2(std::string_view text);
Vector3 StrToV3(std::string_view text);

/// "id,amount", or an id alone for an amount of 0.
XCfg::AssetCost StrToAssetCost(std::string_view text);
XCfg::AssetAdd StrToAssetAdd(std::string_view text);

/// Elements joined by "@". There is always at least one, so the empty text fails.
std::vector<XCfg::AssetCost> StrToListAssetCost(std::string_view text);
std::vector<XCfg::AssetAdd> StrToListAssetAdd(std::string_view text);
std::vector<int32_t> StrToListint(std::string_view text);
std::vector<int64_t> StrToListlong(std::string_view text);

} // namespace Cfg::inline Inner::Util
