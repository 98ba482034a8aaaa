#pragma once

#include "engine/Fwd.h"
#include "engine/java/JavaValue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

/// A shared handle to something whose methods and fields are reached by name: a Java object, the static side of a
/// class, or a listener that the game hands to the Java side. For any thread; a method runs on its caller's.
///
///     const JavaObject listener = JavaObject("com.example.IListener").Define("onFailed", [](std::string message) {});
///     Java::Class("com.example.Sdk").Call<JavaObject>("getInstance").Call("start", Java::CurrentActivity(), listener);
///
/// A missing member, a wrong argument and a null handle all throw JavaException.
class JavaObject
{
public:
    using Method = std::function<JavaValue(const JavaList& arguments)>;

    /// A null handle.
    JavaObject() = default;
    /// A new object without members, of the named class or interface.
    explicit JavaObject(std::string className);

    explicit operator bool() const { return m_Instance != nullptr; }
    bool operator==(const JavaObject&) const = default;
    const std::string& ClassName() const;

    template <class Result = void, class... Args>
    Result Call(std::string_view method, const Args&... arguments) const
    {
        [[maybe_unused]] const JavaValue result = Invoke(method, {JavaValue(arguments)...});
        if constexpr (!std::is_void_v<Result>) {
            return result.As<Result>();
        }
    }

    JavaValue Invoke(std::string_view method, const JavaList& arguments) const;

    template <class T>
    T Get(std::string_view field) const
    {
        return FieldValue(field).As<T>();
    }
    JavaObject Set(std::string_view field, JavaValue value) const;

    /// Adds or replaces a method. The function's parameters are of the types of JavaValue::As().
    template <class Function>
    JavaObject Define(std::string_view method, Function function) const
    {
        return DefineVariadic(method, Adapt(std::function(std::move(function))));
    }

    /// The same for a method that looks at its arguments by itself, as an overloaded one must.
    JavaObject DefineVariadic(std::string_view method, Method function) const;

private:
    friend class JavaValue;

    explicit JavaObject(std::shared_ptr<detail::JavaInstance> instance) : m_Instance(std::move(instance)) {}

    template <class Result, class... Args>
    static Method Adapt(std::function<Result(Args...)> function)
    {
        return [function = std::move(function)](const JavaList& arguments) {
            ExpectCount(arguments, sizeof...(Args));
            return Apply(function, arguments, std::index_sequence_for<Args...>());
        };
    }

    template <class Result, class... Args, size_t... Index>
    static JavaValue Apply(const std::function<Result(Args...)>& function, const JavaList& arguments,
                           std::index_sequence<Index...>)
    {
        if constexpr (std::is_void_v<Result>) {
            function(arguments[Index].template As<std::decay_t<Args>>()...);
            return {};
        } else {
            return function(arguments[Index].template As<std::decay_t<Args>>()...);
        }
    }

    static void ExpectCount(const JavaList& arguments, size_t count);
    detail::JavaInstance& Instance() const;
    JavaValue FieldValue(std::string_view field) const;

    std::shared_ptr<detail::JavaInstance> m_Instance;
};

} // namespace engine
