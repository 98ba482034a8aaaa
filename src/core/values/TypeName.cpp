/*
 * Makes readable names from type information, through the demangler of the C++ ABI.
 */
#include "core/values/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace QEL {

std::string FullTypeName(const std::type_info& type)
{
    // The demangler allocates the text with malloc, hence std::free. It returns null on failure,
    // and then the raw name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

std::string SimpleTypeName(const std::type_info& type)
{
    std::string name = FullTypeName(type);
    // The arguments are cut first, as their colons would mislead rfind: "QEL::TLists<std::string,
    // int>" becomes "QEL::TLists", then "TLists".
    name = name.substr(0, name.find('<'));
    return name.substr(name.rfind(':') + 1);
}

} // namespace QEL
