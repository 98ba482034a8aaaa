/*
 * Formats a spatial cell as text, such as "(1, 0, -2)".
 */
#include "base/math/Vector3Int.h"

#include <fmt/format.h>

namespace base {

std::string Vector3Int::ToString() const
{
    return fmt::format("({}, {}, {})", x, y, z);
}

} // namespace base
