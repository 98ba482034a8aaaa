#include "devtools/reflection/Library.h"

#include "devtools/reflection/CoreTypes.h"

namespace Xpron {

Type& Library::AddType(std::string nameSpace, std::string name, const Type* base)
{
    const bool isRoot = nameSpace == CoreTypes::kNamespace && name == "Object";
    return m_Types.emplace_back(*this, std::move(nameSpace), std::move(name),
                                base || isRoot ? base : CoreTypes::Object());
}

const Type* Library::FindType(std::string_view fullName) const
{
    for (const Type& type : m_Types) {
        if (type.FullName() == fullName) {
            return &type;
        }
    }
    return nullptr;
}

std::mutex& Registry::Lock()
{
    static std::mutex lock;
    return lock;
}

std::deque<Library>& Registry::Libraries()
{
    static std::deque<Library> libraries;
    return libraries;
}

Library& Registry::Add(const std::string& fullName)
{
    const std::lock_guard lock(Lock());
    for (Library& library : Libraries()) {
        if (library.FullName() == fullName) {
            return library;
        }
    }
    return Libraries().emplace_back(fullName);
}

const Library* Registry::Find(std::string_view fullName)
{
    if (fullName == CoreTypes::Library().FullName()) {
        return &CoreTypes::Library();
    }
    const std::lock_guard lock(Lock());
    for (const Library& library : Libraries()) {
        if (library.FullName() == fullName) {
            return &library;
        }
    }
    return nullptr;
}

std::vector<const Library*> Registry::All()
{
    std::vector<const Library*> all{&CoreTypes::Library()};
    const std::lock_guard lock(Lock());
    for (const Library& library : Libraries()) {
        all.push_back(&library);
    }
    return all;
}

} // namespace Xpron
