/*
 * Keeps operations in a map under "class.function" and runs them by that name, so callers need no
 * link to code that a build may lack.
 */
#include "sdk/util/ReflectionUtils.h"

#include "base/object/Immortal.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {

ReflectionUtils& ReflectionUtils::GetInstance()
{
    return Immortal<ReflectionUtils>();
}

void ReflectionUtils::Register(const std::string& className, const std::string& funcName, Operation operation)
{
    // Registering the same pair again replaces the earlier operation.
    m_Operations[className + "." + funcName] = std::move(operation);
}

std::any ReflectionUtils::ExecuteReflection(Login::Proxy* proxy, const std::string& className,
                                            const std::string& funcName, const Arguments& args) const
{
    const Operation* operation = m_Operations.Find(className + "." + funcName);
    try {
        return operation ? (*operation)(proxy, args) : std::any();
    } catch (...) {
        // The message has to be fetched inside this handler, while the exception is still being
        // handled.
        SdkLog("ReflectionInvoke cause exception, e = {0}", CommonUtil::CurrentExceptionMessage());
        return {};
    }
}

} // namespace ZUB
