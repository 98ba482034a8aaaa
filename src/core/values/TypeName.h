#pragma once

#include <string>
#include <typeinfo>

namespace QEL {

/// "QEL::EventMgr".
std::string FullTypeName(const std::type_info& type);

/// "EventMgr": without namespaces and template arguments.
std::string SimpleTypeName(const std::type_info& type);

} // namespace QEL
