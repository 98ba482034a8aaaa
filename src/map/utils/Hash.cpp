#include "map/utils/Hash.h"

#include "base/text/Utf.h"

namespace QEL::Map::Utils {
namespace {

// Wrapping arithmetic on the bits of a signed value; the right shift copies the sign bit in.
uint32_t ShiftRightArithmetic(uint32_t h, int bits)
{
    return static_cast<uint32_t>(static_cast<int32_t>(h) >> bits);
}

} // namespace

int32_t JenkinsHash(std::string_view text)
{
    uint32_t h = 0;
    for (const char16_t unit : base::ToUtf16(text)) {
        h += unit;
        h += h << 10;
        h ^= ShiftRightArithmetic(h, 6);
    }
    h += h << 3;
    h ^= ShiftRightArithmetic(h, 11);
    h += h << 15;
    return static_cast<int32_t>(h);
}

} // namespace QEL::Map::Utils
