/*
 * Formats a flat cell as text, such as "(3, -2)".
 */
#include "base/math/Vector2Int.h"

#include <fmt/format.h>

namespace base {

std::string Vector2Int::ToString() const
{
    return fmt::format("({}, {})", x, y);
}

} // namespace base
