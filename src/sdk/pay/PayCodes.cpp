#include "sdk/pay/PayCodes.h"

#include "base/log/Log.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <utility>

#include <memory>

namespace ZUB {
namespace {

template <class Callback, class... Args>
void CallOnce(const Callback& callback, bool& answered, const std::string& what, const Args&... args)
{
    if (std::exchange(answered, true)) {
        SdkWarning("{0} was answered before; this answer is dropped.", what);
        return;
    }
    try {
        callback(args...);
    } catch (...) {
        LogError(Format("{0} callback failed: {1}", what, CommonUtil::CurrentExceptionMessage()));
    }
}

} // namespace

SDKPayLogStatus PayStatusOf(PayCode code)
{
    switch (code) {
    case PayCode::IAS_SUCCESS:
        return SDKPayLogStatus::PaySuccess;
    case PayCode::IAS_ERROR_PAYMENT_IS_CANCEL:
        return SDKPayLogStatus::PayCancel;
    default:
        return SDKPayLogStatus::PayFailed;
    }
}

PayCallback AnswerOnce(PayCallback callback, std::string what)
{
    auto answered = std::make_shared<bool>(false);
    return [callback = std::move(callback), answered, what = std::move(what)](PayCode code, const std::string& msg,
                                                                              const PayData& data) {
        CallOnce(callback, *answered, what, code, msg, data);
    };
}

PayListCallback AnswerOnce(PayListCallback callback, std::string what)
{
    auto answered = std::make_shared<bool>(false);
    return [callback = std::move(callback), answered, what = std::move(what)](PayCode code, const std::string& msg,
                                                                              const std::optional<PayEntries>& list) {
        CallOnce(callback, *answered, what, code, msg, list);
    };
}

} // namespace ZUB
