/*
 * Models a Java object as a named instance with tables of methods and fields that are filled at
 * run time. Set and DefineVariadic write the tables, while Invoke and FieldValue look names up in
 * them and throw JavaException when one is missing. All of them reach the data through Instance(),
 * which turns a null object into an exception.
 */
#include "engine/java/JavaObject.h"

#include "base/containers/OrderedMap.h"
#include "base/text/Format.h"

#include <mutex>

namespace engine {

struct detail::JavaInstance
{
    std::string ClassName;
    // Guards both tables. ClassName is set during construction and read without it.
    std::mutex Mutex;
    // Shared, so that a lookup copies only a pointer, and a method that is replaced while it runs
    // lives until it returns.
    OrderedMap<std::string, std::shared_ptr<JavaObject::Method>> Methods;
    OrderedMap<std::string, JavaValue> Fields;

    /// A copy, so that a method runs without the lock and may call back into its object.
    template <class Member>
    Member Lookup(const OrderedMap<std::string, Member>& members, std::string_view name, std::string_view error)
    {
        const std::lock_guard lock(Mutex);
        if (const Member* member = members.Find(name)) {
            return *member;
        }
        // Asking class a.B for a missing method run gives "java.lang.NoSuchMethodError: a.B.run".
        throw JavaException(Format("{0}: {1}.{2}", error, ClassName, name));
    }
};

JavaValue::JavaValue(const JavaObject& object)
{
    // A null object leaves the value in its default state.
    if (object) {
        m_Value = object.m_Instance;
    }
}

JavaObject::JavaObject(std::string className) : m_Instance(std::make_shared<detail::JavaInstance>())
{
    m_Instance->ClassName = std::move(className);
}

const std::string& JavaObject::ClassName() const
{
    return Instance().ClassName;
}

JavaValue JavaObject::Invoke(std::string_view method, const JavaList& arguments) const
{
    const auto function = Instance().Lookup(Instance().Methods, method, "java.lang.NoSuchMethodError");
    // Lookup has released the lock by now, so the method may define members or set fields on its
    // own object.
    return (*function)(arguments);
}

JavaValue JavaObject::FieldValue(std::string_view field) const
{
    return Instance().Lookup(Instance().Fields, field, "java.lang.NoSuchFieldError");
}

JavaObject JavaObject::Set(std::string_view field, JavaValue value) const
{
    const std::lock_guard lock(Instance().Mutex);
    Instance().Fields[std::string(field)] = std::move(value);
    // Returns the object itself, so that definitions can be chained.
    return *this;
}

JavaObject JavaObject::DefineVariadic(std::string_view method, Method function) const
{
    const std::lock_guard lock(Instance().Mutex);
    // A second definition under the same name replaces the first, whatever its argument count:
    // there are no overloads.
    Instance().Methods[std::string(method)] = std::make_shared<Method>(std::move(function));
    return *this;
}

void JavaObject::ExpectCount(const JavaList& arguments, size_t count)
{
    if (arguments.size() != count) {
        throw JavaException(Format("java.lang.IllegalArgumentException: {0} arguments for a method that takes {1}",
                                   arguments.size(), count));
    }
}

detail::JavaInstance& JavaObject::Instance() const
{
    // An empty object has no instance, so this check has to precede the dereference.
    if (!m_Instance) {
        throw JavaException("java.lang.NullPointerException");
    }
    return *m_Instance;
}

} // namespace engine
