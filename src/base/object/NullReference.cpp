#include "base/object/NullReference.h"

#include <string>
#include <string_view>

namespace base::detail {

void ThrowNullReference(const char* where)
{
    // The compiler ends a template's signature with "[T = the type]".
    std::string_view type = where;
    if (const std::size_t start = type.rfind("[T = "); start != std::string_view::npos) {
        type = type.substr(start + 5, type.size() - start - 6);
    }
    throw NullReference("null reference to " + std::string(type));
}

} // namespace base::detail
