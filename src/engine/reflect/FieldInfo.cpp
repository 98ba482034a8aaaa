/*
 * Hands a visitor the address of a field's value: directly inside the object for a data member,
 * through `PropertyAccess` for a getter and setter.
 */
#include "engine/reflect/FieldInfo.h"

namespace engine {

void FieldInfo::View(const void* instance, ValueVisitor visit) const
{
    if (Property) {
        Property->View(instance, visit);
    } else {
        visit(static_cast<std::byte*>(const_cast<void*>(instance)) + Offset);
    }
}

void FieldInfo::Edit(void* instance, ValueVisitor visit) const
{
    if (Property) {
        Property->Edit(instance, visit);
    } else {
        visit(static_cast<std::byte*>(instance) + Offset);
    }
}

} // namespace engine
