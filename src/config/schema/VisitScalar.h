#pragma once

#include "config/schema/ValueRef.h"

namespace Cfg {

/// Calls `visit` with the value as its own type. Does nothing for a list, a record or an empty reference.
template <class Visit>
void VisitScalar(ValueRef value, Visit visit)
{
    if (!value) {
        return;
    }
    switch (value.Type().Kind) {
    case ValueKind::Bool:
        return visit(*value.As<bool>());
    case ValueKind::Byte:
        return visit(*value.As<uint8_t>());
    case ValueKind::Int:
        return visit(*value.As<int32_t>());
    case ValueKind::Long:
        return visit(*value.As<int64_t>());
    case ValueKind::Float:
        return visit(*value.As<float>());
    case ValueKind::Double:
        return visit(*value.As<double>());
    case ValueKind::String:
        return visit(*value.As<std::string>());
    case ValueKind::Vector2:
        return visit(*value.As<Vector2>());
    case ValueKind::Vector3:
        return visit(*value.As<Vector3>());
    case ValueKind::IntRange:
        return visit(*value.As<Range<int32_t>>());
    case ValueKind::LongRange:
        return visit(*value.As<Range<int64_t>>());
    case ValueKind::List:
    case ValueKind::Record:
        return;
    }
}

} // namespace Cfg
