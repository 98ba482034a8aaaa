#include "sdk/auth/AuthReports.h"

#include "base/text/Format.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/util/Secrets.h"

#include <memory>

namespace ZUB::AuthReports {
namespace {

template <class... Args>
Action<Args...> OnceOf(Action<Args...> callBack)
{
    if (!callBack) {
        return callBack;
    }
    auto isDone = std::make_shared<bool>(false);
    return [callBack = std::move(callBack), isDone](Args... args) {
        if (!std::exchange(*isDone, true)) {
            callBack(args...);
        }
    };
}

} // namespace

std::string Line(std::string_view code, const std::string& message, const AuthData& data, std::string_view format)
{
    return Format(format, code, Secrets::MaskText(message), data.ToString());
}

void Batch(const char* action, const std::string& message, Login::Platform platform)
{
    Batch(action, message, EnumName(platform));
}

void Batch(const char* action, const std::string& message, std::string_view platformName)
{
    UploadLogUtil::Instance().SaveBatchLog(action, message, std::string(platformName));
}

SDKAuth::AuthCallBack Once(SDKAuth::AuthCallBack callBack)
{
    return OnceOf(std::move(callBack));
}

SDKAuth::AuthLoginCallBack Once(SDKAuth::AuthLoginCallBack callBack)
{
    return OnceOf(std::move(callBack));
}

} // namespace ZUB::AuthReports
