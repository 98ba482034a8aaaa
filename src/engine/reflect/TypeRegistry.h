#pragma once

#include "base/object/Ptr.h"
#include "engine/Fwd.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Data;
struct TypeInfo;

/// Every type that can be made by name, loaded or cloned. Types enter it through `Reflect` while the libraries'
/// `RegisterTypes()` run on the main thread; after that any thread may read it.
class TypeRegistry
{
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& id);
    /// Throws `DataError` for a type that was never registered.
    static const TypeInfo& Get(const std::type_info& id);
    /// The registered name, else the C++ name; for messages.
    static std::string NameOf(const std::type_info& id);
    /// In the order of registration.
    static std::vector<const TypeInfo*> All();

    /// A new object of the named class; none when the name is unknown, or the class is abstract or not a `T`.
    /// Components are made by their node instead.
    template <class T = Object>
    static Ptr<T> Create(std::string_view name)
    {
        const Ptr<Object> object = CreateObject(name);
        return Ptr<T>(dynamic_cast<T*>(object.Get()));
    }

    /// Calls a method that was registered with `Method`; false when the object has none of that name.
    static bool Call(Object& object, std::string_view method, const Data& argument);

    /// Starts a type's description, afresh if it had one. A name taken by another type throws `std::logic_error`.
    static TypeInfo& Declare(std::string_view name, const std::type_info& id);

private:
    static Ptr<Object> CreateObject(std::string_view name);
};

} // namespace engine
