#pragma once

#include "base/containers/OrderedMap.h"
#include "sdk/Fwd.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace ZUB {
namespace Login {
class Proxy;
}

/// Calls, by name, operations of log-in proxies that not every build contains. Main thread.
class ReflectionUtils
{
public:
    using Arguments = std::vector<std::any>;
    using Operation = std::function<std::any(Login::Proxy*, const Arguments&)>;

    static ReflectionUtils& GetInstance();

    void Register(const std::string& className, const std::string& funcName, Operation operation);
    /// No value if there is no such operation, or if it throws.
    std::any ExecuteReflection(Login::Proxy* proxy, const std::string& className, const std::string& funcName,
                               const Arguments& args = {}) const;

private:
    OrderedMap<std::string, Operation> m_Operations;
};

} // namespace ZUB
