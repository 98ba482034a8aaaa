#pragma once

#include "base/object/Ptr.h"

#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace QEL::Uxml {

/// The simple name of a class, without its namespaces.
std::string SimpleTypeName(const std::type_info& type);
std::string SimpleTypeName(const char* mangledName);

/// Creates objects by constructor injection and keeps one object per requested type, for as long as it lives.
/// A type becomes creatable through one factory, declared with Define<T>(), which asks the container for the
/// constructor's parameters; `RegisterType<Face, Type>()` serves requests for Face with Type. Main thread only.
class Container final : public base::Object
{
public:
    using Factory = std::function<base::Ptr<base::Object>(Container&)>;

    /// Declares how T is made; a later declaration replaces an earlier one.
    template <class T>
    static void Define(std::function<base::Ptr<T>(Container&)> factory)
    {
        Factories().emplace_back(std::type_index(typeid(T)),
                                 [factory = std::move(factory)](Container& container) -> base::Ptr<base::Object> {
                                     return factory(container);
                                 });
    }

    /// Throws std::invalid_argument when Face is registered already.
    template <class Face, class Type>
    void RegisterType()
    {
        RegisterType(typeid(Face), typeid(Type));
    }
    void RegisterType(const std::type_info& face, const std::type_info& type);

    /// The object for T, made on first request; empty when it cannot be made (logged) or is no T. Throws
    /// std::logic_error for a type whose constructor needs itself.
    template <class T>
    base::Ptr<T> Resolve()
    {
        if constexpr (std::is_same_v<T, Container>) {
            return base::Ptr<Container>(this);
        } else {
            return Resolve(typeid(T)).template As<T>();
        }
    }
    base::Ptr<base::Object> Resolve(const std::type_info& requested);

    /// Disposes every disposable object that it made, in the order they were made, and forgets them all. An error
    /// of one stops the pass and leaves the rest.
    void Dispose();

private:
    static std::vector<std::pair<std::type_index, Factory>>& Factories();

    std::vector<std::pair<std::type_index, std::type_index>> m_Builder;
    std::vector<std::pair<std::type_index, base::Ptr<base::Object>>> m_Objects;
    /// The requests being made now, the outermost first.
    std::vector<std::type_index> m_Resolving;
};

} // namespace QEL::Uxml
