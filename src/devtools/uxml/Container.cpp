/*
 * Resolves a requested type to an object in three steps: an object already made for that type,
 * else the registered implementation, else the type itself, made by its factory. Factories are
 * shared by all containers, while registrations and made objects belong to one container. A
 * factory may call back into Resolve for its parameters, so requests nest.
 */
#include "devtools/uxml/Container.h"

#include "base/log/Log.h"
#include "devtools/uxml/IDisposable.h"

#include <cxxabi.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace QEL::Uxml {

std::string SimpleTypeName(const std::type_info& type)
{
    return SimpleTypeName(type.name());
}

std::string SimpleTypeName(const char* mangled)
{
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                           &std::free);
    // A name that cannot be demangled is used as it is. "QEL::Uxml::Container" is cut after its
    // last "::" and gives "Container".
    const std::string full = name ? name.get() : mangled;
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::vector<std::pair<std::type_index, Container::Factory>>& Container::Factories()
{
    // A function-local static exists from its first use, so Define can also run during static
    // initialization.
    static std::vector<std::pair<std::type_index, Factory>> factories;
    return factories;
}

void Container::RegisterType(const std::type_info& face, const std::type_info& type)
{
    for (const auto& [known, implementation] : m_Builder) {
        if (known == std::type_index(face)) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        SimpleTypeName(face));
        }
    }
    m_Builder.emplace_back(face, type);
}

base::Ptr<base::Object> Container::Resolve(const std::type_info& requested)
{
    const std::type_index key(requested);
    for (const auto& [type, object] : m_Objects) {
        if (type == key) {
            return object;
        }
    }
    std::type_index implementation = key;
    // Only one step is followed: with Face to A and A to B registered, a request for Face makes A.
    for (const auto& [face, type] : m_Builder) {
        if (face == key) {
            implementation = type;
        }
    }
    const Factory* factory = nullptr;
    // The scan runs to the end so that the last declaration for a type wins.
    for (const auto& [type, made] : Factories()) {
        if (type == implementation) {
            factory = &made;
        }
    }
    if (!factory) {
        base::LogWarning("Gm容器解析," + SimpleTypeName(implementation.name()) + " 没有构造函数,请检查代码是否被裁剪");
        return nullptr;
    }
    // A type that needs itself, at any depth, would recurse until the stack gave out.
    if (std::ranges::find(m_Resolving, key) != m_Resolving.end()) {
        throw std::logic_error("Gm容器解析," + SimpleTypeName(requested) + " depends on itself");
    }
    m_Resolving.push_back(key);
    base::Ptr<base::Object> object;
    try {
        object = (*factory)(*this);
    } catch (...) {
        // Without this, a later request for the type would be mistaken for a cycle.
        m_Resolving.pop_back();
        throw;
    }
    m_Resolving.pop_back();
    if (object) {
        // Stored under the requested type, so Face and its implementation, requested separately,
        // each run the factory. An empty result is not stored, and the next request tries again.
        m_Objects.emplace_back(key, object);
    }
    return object;
}

void Container::Dispose()
{
    // Objects are stored once their factory returns, so parameters first made during that call are
    // disposed before the object that needed them.
    for (const auto& [type, object] : m_Objects) {
        if (auto* disposable = dynamic_cast<IDisposable*>(object.Get())) {
            disposable->Dispose();
        }
    }
    m_Objects.clear();
    m_Builder.clear();
}

} // namespace QEL::Uxml
