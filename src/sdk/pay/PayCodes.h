#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "sdk/pay/PayData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ZUB {

/// The results of purchases, shared by the purchase service, the store proxies and the game.
enum class SDKPayV3ErrorCode : int32_t
{
    IAS_ERROR_UNKNOWN_ERROR = -1,
    IAS_SUCCESS = 0,
    IAS_ERROR_NO_ERROR = 0,
    IAS_ERROR_PAYMENT_IS_PAYING = 1,
    IAS_ERROR_PAYMENT_IS_CANCEL = 2,
    IAS_ERROR_MISSING_PARAMETER = 3,
    IAS_ERROR_GOOGLE_SDK_ERROR = 4,
    IAS_ERROR_APPLE_SDK_ERROR = 5,
    IAS_ERROR_JSON_ERROR = 6,
    IAS_ERROR_CANCEL_ORDER_FAILURE = 7,
    IAS_ERROR_CREATE_ORDER_FAILURE = 8,
    PAY_CP_PRODUCT_NOT_EXIST = 10,
    PAY_CP_CHANNEL_NOT_EXIST = 11,
    IAS_IN_PROGRESS = 12,
    IOS_ORDER_UNCONFIRMED = 30,
    IOS_ORDER_NOT_FOUND = 31,
    GPLAY_ORDER_UNCONFIRMED = 32,
    GPLAY_ORDER_NOT_FOUND = 33,
    HUAWEIHMS_USER_NOT_LOGIN = 34,
    HUAWEIHMS_AREA_NOT_SUPPORTED = 35,
    NOT_INSTALL_DEPEND_APP = 36,
    TIME_OUT = 37,
    GPLAY_STORE_NOT_SUPPORT = 38,
};
ENUM_NAMES(SDKPayV3ErrorCode, IAS_ERROR_UNKNOWN_ERROR, IAS_SUCCESS, IAS_ERROR_NO_ERROR, IAS_ERROR_PAYMENT_IS_PAYING,
           IAS_ERROR_PAYMENT_IS_CANCEL, IAS_ERROR_MISSING_PARAMETER, IAS_ERROR_GOOGLE_SDK_ERROR,
           IAS_ERROR_APPLE_SDK_ERROR, IAS_ERROR_JSON_ERROR, IAS_ERROR_CANCEL_ORDER_FAILURE,
           IAS_ERROR_CREATE_ORDER_FAILURE, PAY_CP_PRODUCT_NOT_EXIST, PAY_CP_CHANNEL_NOT_EXIST, IAS_IN_PROGRESS,
           IOS_ORDER_UNCONFIRMED, IOS_ORDER_NOT_FOUND, GPLAY_ORDER_UNCONFIRMED, GPLAY_ORDER_NOT_FOUND,
           HUAWEIHMS_USER_NOT_LOGIN, HUAWEIHMS_AREA_NOT_SUPPORTED, NOT_INSTALL_DEPEND_APP, TIME_OUT,
           GPLAY_STORE_NOT_SUPPORT)

using PayCode = SDKPayV3ErrorCode;

/// Code, message and data: the answer of an operation of the purchase service or of a store proxy.
using PayCallback = Action<PayCode, const std::string&, const PayData&>;
/// Code, message, and the products; none when the request failed or nothing matched.
using PayListCallback = Action<PayCode, const std::string&, const std::optional<PayEntries>&>;
/// Whether the pay service took the cancel.
using CancelOrderCallBack = Action<bool>;
/// Success, message and the body of a request to the pay service.
using SDKPayV3CallBack = Action<bool, const std::string&, const std::string&>;

/// How a store payment ended, as the pay service counts it.
enum class SDKPayLogStatus
{
    PayFailed = 0,
    PaySuccess = 1,
    PayCancel = 2,
};

SDKPayLogStatus PayStatusOf(PayCode code);

/// Makes a callback that answers once: later calls are logged and dropped. A callback that throws is logged, and
/// still counts as answered. Copies share the guard.
PayCallback AnswerOnce(PayCallback callback, std::string what);
PayListCallback AnswerOnce(PayListCallback callback, std::string what);

} // namespace ZUB
