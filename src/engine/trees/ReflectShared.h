#pragma once

#include "engine/reflect/Reflect.h"
#include "engine/trees/Shared.h"

namespace engine {

/// Lets content write fields of type `Shared<T>`.
template <class T>
void ReflectShared(std::string_view name)
{
    Reflect<Shared<T>, SharedField>(name)
        .Field("Value", &Shared<T>::Constant)
        .Field("Variable", &SharedField::Variable);
}

} // namespace engine
