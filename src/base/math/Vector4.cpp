/*
 * Formats four components to two decimals, so 0.001 reads 0.00.
 */
#include "base/math/Vector4.h"

#include <fmt/format.h>

namespace base {

std::string Vector4::ToString() const
{
    return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", x, y, z, w);
}

} // namespace base
