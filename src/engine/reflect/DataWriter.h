#pragma once

#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

/// A value in the stored form that `DataReader` describes. Whatever a `Ptr` holds is written in place, an asset too;
/// a `Ref` is written as empty.
Data WriteValue(const ValueType& type, const void* value);

/// The registered fields of an object, as a map.
Data WriteFields(const Object& object);

template <class T>
Data ToData(const T& value)
{
    return WriteValue(kValueType<T>, &value);
}

} // namespace engine
