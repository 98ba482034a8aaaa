/*
 * Hashes the lower-cased path as UTF-16 units, even positions into one lane and odd ones into the
 * other, and joins the lanes with wrapping unsigned arithmetic.
 */
#include "assets/table/AssetHashCode.h"

#include "base/text/Strings.h"
#include "base/text/Utf.h"

#include <array>

namespace QEL::AssetSystem::AssetHashCode {

int32_t GetAssetPathHashCode(std::string_view assetPath)
{
    const std::u16string units = base::ToUtf16(base::ToLower(assetPath));
    std::array<uint32_t, 2> lanes{5381, 5381};
    // A zero unit ends the text early.
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        uint32_t& lane = lanes[i % 2];
        lane = (lane * 33) ^ units[i];
    }
    return static_cast<int32_t>(lanes[0] + lanes[1] * 1566083941U);
}

} // namespace QEL::AssetSystem::AssetHashCode
