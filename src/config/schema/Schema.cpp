/*
 * Finds tables by name and builds the paths of config files.
 */
#include "config/schema/Schema.h"

#include "base/text/Format.h"

#include <algorithm>

namespace Cfg {
namespace {

template <class Type>
const Type* FindNamed(std::span<const Type* const> types, std::string_view name)
{
    // The search is linear and case matters; the projection reads `Name` through each pointer, and
    // the first match is returned.
    const auto found = std::ranges::find(types, name, &Type::Name);
    return found != types.end() ? *found : nullptr;
}

} // namespace

const TableType* FindTable(std::string_view name)
{
    return FindNamed(AllTables(), name);
}

std::string ConfigFilePath(std::string_view name)
{
    return Format("Config/{0}.bytes", name);
}

} // namespace Cfg
