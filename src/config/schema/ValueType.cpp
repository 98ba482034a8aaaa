#include "config/schema/ValueType.h"

#include "base/text/Strings.h"

namespace Cfg {

const FieldType* ValueType::FindField(std::string_view name) const
{
    // The base's fields come first, so searching backwards meets the row's own field before a base
    // field of that name.
    for (auto field = Fields.rbegin(); field != Fields.rend(); ++field) {
        if (EqualsIgnoreCase(field->Name, name)) {
            return &*field;
        }
    }
    return nullptr;
}

} // namespace Cfg
