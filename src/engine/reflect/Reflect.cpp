/*
 * Appends rows to a type's field table; a property row takes ownership of its accessor, which
 * copies of the row then share.
 */
#include "engine/reflect/Reflect.h"

namespace engine::detail {

void AddField(TypeInfo& type, std::string_view name, const ValueType& valueType, std::ptrdiff_t offset)
{
    type.Fields.push_back({name, &valueType, offset, nullptr});
}

void AddProperty(TypeInfo& type, std::string_view name, const ValueType& valueType, const PropertyAccess* owned)
{
    type.Fields.push_back({name, &valueType, 0, std::shared_ptr<const PropertyAccess>(owned)});
}

} // namespace engine::detail
