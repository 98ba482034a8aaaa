#include "sdk/pay/SDKPayV3.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/pay/AggregatePay.h"
#include "sdk/pay/PayAnswers.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/PayProxies.h"
#include "sdk/pay/SDKPayV3Proxy.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <cmath>
#include <memory>

namespace ZUB {
namespace {

using Proxy = SDKPayV3Proxy;

struct Shared
{
    std::string ClientID;
    std::string CharacterID;
    /// Set while the local order check of a purchase runs.
    bool IsChecking = false;
};

Shared& State()
{
    static Shared state;
    return state;
}

std::string TrueFalse(bool value)
{
    return value ? "True" : "False";
}

/// One purchase from the game's call to its answer. The steps hold it, so that it lives as long as one of them
/// waits, and it answers the game once.
struct BuyFlow
{
    BuyItemInfo Info;
    SDKPayV3::BuyItemCallBack Callback;
    std::string Platform;
    std::string OrderId;
    bool IsAnswered = false;

    void Answer(PayCode code, const std::string& message, const PayData& data)
    {
        if (std::exchange(IsAnswered, true)) {
            PayLog::Log(
                Format("A purchase was answered before; this answer is dropped: {0} {1}", EnumName(code), message));
            return;
        }
        try {
            Callback(code, message, data);
        } catch (...) {
            LogError(Format("SDKPayV3 buy item callback failed: {0}", CommonUtil::CurrentExceptionMessage()));
        }
    }

    /// Answers, and reports the end to the log collector.
    void Fail(PayCode code, const std::string& message, const PayData& data)
    {
        Answer(code, message, data);
        PayLog::Event(LogAction::CN_ZUB_BUY, code, message, Platform);
        PayLog::Batch(LogAction::CpPayBuyItemCallback, message, Platform);
    }
};

using Flow = std::shared_ptr<BuyFlow>;

int64_t NowSeconds()
{
    return std::llround(static_cast<double>(Clock::Now().ToUnixMilliseconds()) / 1000.0);
}

void OnStoreResult(const Flow& flow, PayCode code, const std::string& message, const PayData& data)
{
    PayLog::Batch(LogAction::SdkPayBuyItemCallback,
                  Format("third_result: {0}, third_message: {1}, third_data: {2}", EnumName(code), message,
                         PayLog::MaskData(data)),
                  flow->Platform);
    flow->Answer(code, message, data);
    SDKPayV3::SendPayLog(code, flow->Info.Provider, flow->OrderId, data);
    if (code != PayCode::IAS_SUCCESS) {
        const std::string text =
            Format("provider={0},third_message={1}, orderID={2}", flow->Info.Provider, message, flow->OrderId);
        PayLog::Event(LogAction::CN_CHANNEL_BUY, code, text, flow->Platform,
                      data.IsNull() ? std::nullopt : std::optional(PayLog::MaskData(data)));
        PayLog::Batch(
            LogAction::CpPayBuyItemCallback,
            Format("provider={0}, third_message={1}, orderID={2}", flow->Info.Provider, message, flow->OrderId),
            flow->Platform);
    }
}

void CancelUnpaidOrders(const BuyItemInfo& info, const std::string& realProvider)
{
    SDKPayV3::QueryNotVerifyOrder(info.ClientID, info.AccountID, info.ServerID, realProvider,
                                  [](bool success, const std::string&, const std::string& body) {
                                      if (!success) {
                                          return;
                                      }
                                      for (const std::string& order : PayAnswers::ReadUnpaidOrders(body)) {
                                          SDKPayV3::CancelOrder(order, {}, "");
                                      }
                                  });
}

void HandleCreatedOrder(const Flow& flow, const std::string& data, const std::string& realProvider)
{
    BuyItemInfo& info = flow->Info;
    PayLog::Batch(LogAction::SdkPayBuyItem, info.ToString(), flow->Platform);
    const PayAnswers::CreatedOrder answer = PayAnswers::ReadCreatedOrder(data);
    const std::string& orderId = answer.OrderId;
    if (orderId.empty()) {
        const std::string& error = answer.ErrorMsg;
        if (Contains(error, "already has unpaid")) {
            CancelUnpaidOrders(info, realProvider);
        }
        flow->Fail(PayCode::IAS_ERROR_UNKNOWN_ERROR, "Create order failed, try again later, message: " + error, data);
        return;
    }
    flow->OrderId = orderId;
    if (info.Provider == Proxy::Provider::AGGREGATE) {
        flow->Answer(PayCode::IAS_SUCCESS, "create order success", orderId);
        AggregatePay::GotoBrowser(info, orderId);
        return;
    }
    info.PrepayInfo = answer.PrepayInfo;
    JsonObject record = BuyItemInfo::DictFromBuyItemInfo(info);
    record[SDKPayV3::ORDER_CANCEL] = "0";
    record[SDKPayV3::ORDER_TIME] = ToString(NowSeconds());
    JsonObject orders = SDKPayV3::GetOrderDict().value_or(JsonObject());
    orders.insert_or_assign(orderId, std::move(record));
    SDKPayV3::SaveOrderDict(orders);

    if (Proxy* proxy = Proxy::P(info.Provider)) {
        proxy->Buy(
            info, orderId,
            [flow](PayCode code, const std::string& message, const PayData& result) {
                OnStoreResult(flow, code, message, result);
            },
            PayData(data));
        return;
    }
    SDKPayV3::SendPayLog(PayCode::PAY_CP_CHANNEL_NOT_EXIST, info.Provider, orderId, PayData::Empty());
    const std::string message = info.Provider + " channel not exist! ";
    flow->Answer(PayCode::PAY_CP_CHANNEL_NOT_EXIST, message, data);
    PayLog::Batch(LogAction::CpPayBuyItemCallback, message, flow->Platform);
}

void CreateOrder(const Flow& flow, const std::optional<std::string>& extension)
{
    PayLog::Log("To create order after check local order list.");
    ZubSdk::Call(ZubSdk::Action::SetPayExtraInfo, extension ? JavaValue(*extension) : JavaValue());
    const std::string realProvider = SDKPayV3::RealProvider(flow->Info.Provider);
    PayLog::Log("buy item realProvider: " + realProvider);
    BuyItemInfo request = flow->Info;
    request.Provider = realProvider;
    const std::string env = PayConfig::sPayConfig() ? PayConfig::sPayConfig()->PayEnvironment : "";
    SDKPayV3::CreateOrder(
        request, env, [flow, realProvider](bool success, const std::string& message, const std::string& data) {
            PayLog::Log(Format("Finish create order after check local order list.success={0} message={1}",
                               TrueFalse(success), message));
            PayLog::Batch(LogAction::SdkCreateOrderCallback,
                          Format("success: {0}, message: {1}, data: {2}", TrueFalse(success), message, data),
                          flow->Platform);
            if (!success) {
                const std::string failure = "Create ZUB order failed: " + message;
                PayLog::Log(failure);
                flow->Fail(PayCode::IAS_ERROR_CREATE_ORDER_FAILURE, failure, data);
                return;
            }
            PayLog::Log("Finish request create order.");
            try {
                HandleCreatedOrder(flow, data, realProvider);
            } catch (const std::exception& error) {
                const std::string failure = Format("Create ZUB order exception: {0}", error.what());
                PayLog::Log(failure);
                flow->Fail(PayCode::IAS_ERROR_UNKNOWN_ERROR, failure, PayData());
            }
        });
}

/// The answer of the local order check; the check flag is down again when it comes.
void OnOrdersChecked(const Flow& flow, const std::optional<std::string>& extension, PayCode code,
                     const std::string& checked, const PayData& data)
{
    PayLog::Log(Format("Finish check local order list.code={0} message={1}", EnumName(code), checked));
    if (code != PayCode::IAS_SUCCESS) {
        const std::string message = "Cancel order failure, can not create new order";
        PayLog::Log(message);
        flow->Fail(PayCode::IAS_ERROR_CREATE_ORDER_FAILURE, message, data);
        return;
    }
    CreateOrder(flow, extension);
}

/// Cancels the order that an earlier purchase left open, so that the pay service takes a new one.
void CheckLocalOrders(const Flow& flow, const std::optional<std::string>& extension)
{
    if (State().IsChecking) {
        OnOrdersChecked(flow, extension, PayCode::IAS_ERROR_UNKNOWN_ERROR, "当前有未处理完的支付流程,请稍后尝试.",
                        PayData::Empty());
        return;
    }
    State().IsChecking = true;
    std::optional<JsonObject> orders = SDKPayV3::GetOrderDict();
    if (!orders || orders->empty()) {
        State().IsChecking = false;
        OnOrdersChecked(flow, extension, PayCode::IAS_SUCCESS, "Local order is empty.", PayData::Empty());
        return;
    }
    std::string open;
    for (const auto& [id, record] : *orders) {
        if (record.Get(SDKPayV3::ORDER_CANCEL).Text() == "0") {
            open = id;
        }
    }
    if (open.empty()) {
        State().IsChecking = false;
        OnOrdersChecked(flow, extension, PayCode::IAS_SUCCESS, "", PayData::Empty());
        SDKPayV3::RemoveExpiredOrder(*orders, SDKPayV3::kOrderDays);
        return;
    }
    SDKPayV3::CancelOrder(
        open,
        [flow, extension, open](bool success, const std::string& message, const std::string& data) {
            State().IsChecking = false;
            if (!success) {
                OnOrdersChecked(flow, extension, PayCode::IAS_ERROR_CANCEL_ORDER_FAILURE,
                                "Fail cancel order.message=" + message, PayData(data));
                return;
            }
            std::optional<JsonObject> current = SDKPayV3::GetOrderDict();
            if (Json* record = current ? current->Find(open) : nullptr) {
                record->Set(SDKPayV3::ORDER_CANCEL, "1");
                SDKPayV3::SaveOrderDict(*current);
            }
            PayLog::Log("Delete canceled order while check local order list." + open);
            OnOrdersChecked(flow, extension, PayCode::IAS_SUCCESS, "Success", PayData::Empty());
        },
        "Prevent the inability to create a new order and cancel the current order.");
}

// Verification: one chain per purchase, with its own count of attempts.

void VerifyStep(const std::string& data, const std::string& provider, bool isRetry, int attempts);

void OnVerified(const std::string& data, const std::string& provider, int attempts, const std::string& orderId,
                const std::string& cpProduct, bool success, const std::string& message, const std::string& answer)
{
    const std::string maskedData = PayLog::MaskData(PayData(data));
    PayLog::Batch(LogAction::SdkPayVerifyOrderCallback,
                  Format("v_success: {0}, v_mesage: {1}, v_data: {2}", TrueFalse(success), message, answer), provider);
    if (!success) {
        PayLog::Event(LogAction::CN_VERIFY_ORDER_FAILED, "-1", message.empty() ? answer : message, provider,
                      maskedData);
        PayLog::Log(Format("Error verify order.False {0} {1}", message, answer));
        VerifyStep(data, provider, true, attempts);
        return;
    }
    PayLog::Event(LogAction::CN_FINISH_VERIFY_ORDER, "0",
                  Format("Finish verify order.isRetry={0} provider={1} retryCount={2} v_mesage: {3}, v_data: {4} "
                         "data: {5}",
                         TrueFalse(attempts > 0), provider, attempts, message, answer, maskedData),
                  provider, maskedData);
    PayLog::Log(Format("Finish verify order.v_success: True,v_mesage: {0}, v_data: {1}", message, answer));
    const PayAnswers::Verified result = PayAnswers::ReadVerified(answer);
    Proxy* proxy = Proxy::P(provider);
    if (result.IsRetryLater()) {
        VerifyStep(data, provider, true, attempts);
    } else if (result.IsAccepted()) {
        if (proxy) {
            proxy->VerifySuccess(cpProduct, orderId, PayData(data));
            proxy->ConsumeProduct(cpProduct, orderId, PayData(data));
        }
    } else if (result.IsHonouredBefore()) {
        SDKPayV3::ExceptionUpload(provider, data, {});
        if (proxy) {
            proxy->VerifySuccess(cpProduct, orderId, PayData(data));
        }
    }
}

void OnHonouredWithoutToken(const std::string& data, const std::string& provider, int attempts,
                            const std::string& orderId, const std::string& cpProduct, bool success,
                            const std::string& message, const std::string& answer)
{
    PayLog::Log(Format("Finish honour ext with order id.{0} {1} {2}", TrueFalse(success), message, orderId));
    PayLog::Batch(LogAction::SdkPayVerifyOrderCallback,
                  Format("v_success: {0}, v_mesage: {1}, v_data: {2}", TrueFalse(success), message, answer), provider);
    if (!success) {
        VerifyStep(data, provider, true, attempts);
        return;
    }
    if (PayAnswers::ReadVerified(answer).NeedRemoveOrder) {
        if (Proxy* proxy = Proxy::P(provider)) {
            proxy->ConsumeProduct(cpProduct, orderId, PayData(data));
        }
    }
}

void VerifyStep(const std::string& data, const std::string& provider, bool isRetry, int attempts)
{
    const std::string maskedData = PayLog::MaskData(PayData(data));
    try {
        PayLog::Batch(LogAction::SdkPayVerifyOrder, Format("isRetry:{0} data: {1}", TrueFalse(isRetry), maskedData),
                      provider);
        PayLog::Event(LogAction::CN_PREPARE_VERIFY_ORDER, "0",
                      Format("prepare start verify order.isRetry={0} provider={1} retryCount={2}.data: {3}",
                             TrueFalse(isRetry), provider, attempts, maskedData),
                      provider, maskedData);
        attempts = isRetry ? attempts + 1 : 0;
        if (attempts >= SDKPayV3::VERIFY_ORDER_RETRY_MAX) {
            return;
        }
        const Json json = CommonUtil::String2dict(data, Json());
        const std::string orderId = json.Get("order_id").Text();
        const std::string productId = json.Get("product_id").Text();
        const std::optional<Json> stored = SDKPayV3::GetOrderInfoFromList(orderId);
        BuyItemInfo record = BuyItemInfo::DictToBuyItemInfo(stored.value_or(Json::Object()));
        if (record.PayToken.empty() && provider == Proxy::Provider::GOOGLE_PAY) {
            PayLog::Log("To honour ext with order id." + orderId);
            SDKPayV3::HonourExtWithOrderId(provider, orderId, SDKPayV3::CreateIapInfo(data),
                                           [data, provider, attempts, orderId, cp = record.CPProduct](
                                               bool success, const std::string& message, const std::string& answer) {
                                               OnHonouredWithoutToken(data, provider, attempts, orderId, cp, success,
                                                                      message, answer);
                                           });
            return;
        }
        Proxy* payloadMaker = Proxy::P(record.Provider);
        const std::string payload = payloadMaker ? payloadMaker->CreatePayload(record, data) : "";
        if (record.ClientID.size() <= 5) {
            record.ClientID = SDKCore::ClientId();
        }
        if (record.CPProduct.empty()) {
            record.CPProduct = productId;
        }
        if (record.ProductID.empty()) {
            record.ProductID = productId;
        }
        if (record.Quantity.empty()) {
            record.Quantity = "1";
        }
        PayLog::Event(LogAction::CN_VERIFY_ORDER, "0",
                      Format("start verify order.isRetry={0} provider={1} retryCount={2}.data: {3}", TrueFalse(isRetry),
                             provider, attempts, maskedData),
                      provider, maskedData);
        SDKPayV3::VerifyOrder(record, SDKPayV3::RealProvider(provider), payload,
                              [data, provider, attempts, orderId, cp = record.CPProduct](
                                  bool success, const std::string& message, const std::string& answer) {
                                  OnVerified(data, provider, attempts, orderId, cp, success, message, answer);
                              });
    } catch (const std::exception& error) {
        PayLog::Event(LogAction::CN_VERIFY_ORDER_FAILED, "-2", error.what(), provider, maskedData);
        PayLog::Log(Format("Exception HandleVerifyOrder catch。e= {0}", error.what()));
    }
}

} // namespace

void SDKPayV3::Init(const std::string& clientID, const std::string& provider, const std::string& characterID,
                    GeneralCallback callback, const PayData& extension)
{
    std::string text = Format("clientID: {0}, provider: {1}, characterID: {2}", clientID, provider, characterID);
    if (PayConfig::sPayConfig()) {
        text += ", " + PayConfig::sPayConfig()->ToString();
    }
    PayLog::Batch(LogAction::CpPayInit, text, provider);
    State().ClientID = clientID;
    State().CharacterID = characterID;
    const PayCallback answer = AnswerOnce(std::move(callback), "SDKPayV3.Init");
    Proxy* proxy = Proxy::P(provider);
    if (!proxy) {
        const std::string message = "Provider :" + provider + " not support!";
        answer(PayCode::PAY_CP_CHANNEL_NOT_EXIST, message, PayData::Empty());
        PayLog::Batch(LogAction::CpPayInitCallback, message, provider);
        return;
    }
    if (CommonUtil::IsApiInvokedTooQuick("PAY_V3_Init_" + provider, 200)) {
        answer(PayCode::IAS_IN_PROGRESS, GlobalUtil::sApiRequestInProgress, PayData::Empty());
        PayLog::Batch(LogAction::CpPayInitCallback, GlobalUtil::sApiRequestInProgress, provider);
        return;
    }
    proxy->Init(
        [answer, provider](PayCode code, const std::string& message, const PayData& data) {
            answer(code, message, data);
            const std::string masked = PayLog::MaskData(data);
            PayLog::Batch(LogAction::CpPayInitCallback,
                          Format("success: {0}, message: {1}, data: {2}", EnumName(code), message, masked), provider);
            if (code != PayCode::IAS_SUCCESS) {
                PayLog::Event(LogAction::CN_CHANNEL_PAY_INIT, code, Format("message:{0}, data:{1}", message, masked),
                              provider);
            }
        },
        extension);
}

void SDKPayV3::Init(const std::string& clientID, const std::string& provider, const std::string& characterID,
                    GeneralCallback callback, std::optional<PayConfig> config, const PayData& extension)
{
    PayConfig::sPayConfig() = std::move(config);
    Init(clientID, provider, characterID, std::move(callback), extension);
}

void SDKPayV3::BuyItem(const BuyItemInfo* info, BuyItemCallBack callBack, const std::optional<std::string>& extension)
{
    if (!info) {
        PayLog::Log("Fail buy item while buy item info is null.");
        AnswerOnce(std::move(callBack), "SDKPayV3.BuyItem")(PayCode::IAS_ERROR_MISSING_PARAMETER,
                                                            "Buy item info is null.", PayData::Empty());
        PayLog::Batch(LogAction::CpPayBuyItemCallback, "Fail buy item while buy item info is null.", "");
        return;
    }
    PayLog::RememberSecret(info->PayToken);
    const auto flow =
        std::make_shared<BuyFlow>(BuyFlow{.Info = *info, .Callback = std::move(callBack), .Platform = info->Provider});
    try {
        PayLog::Batch(LogAction::CpPayBuyItem, info->ToString(), flow->Platform);
        if (CommonUtil::IsApiInvokedTooQuick("PAY_V3_BuyItem_" + info->Provider, 200)) {
            PayLog::Log("Fail buy item while invoke too quick." + info->Provider);
            flow->Answer(PayCode::IAS_IN_PROGRESS, GlobalUtil::sApiRequestInProgress, PayData::Empty());
            PayLog::Batch(LogAction::CpPayBuyItemCallback, GlobalUtil::sApiRequestInProgress, flow->Platform);
            return;
        }
        CheckLocalOrders(flow, extension);
    } catch (const std::exception& error) {
        // Whatever failed, the next purchase must find the check free.
        State().IsChecking = false;
        PayLog::Log(Format("Exception buy item: {0}", error.what()));
        flow->Fail(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData());
    }
}

void SDKPayV3::HandleCancelOrder(const std::string& orderID, const std::string& reason, CancelOrderCallBack callBack)
{
    CancelOrder(
        orderID,
        [orderID, callBack](bool success, const std::string&, const std::string&) {
            if (success) {
                DeleteOrder(orderID);
            }
            if (callBack) {
                callBack(success);
            }
        },
        reason);
}

void SDKPayV3::HandleVerifyOrder(const std::string& data, const std::string& provider)
{
    VerifyStep(data, provider, false, 0);
}

const std::string& SDKPayV3::ClientID()
{
    return State().ClientID;
}

const std::string& SDKPayV3::CharacterID()
{
    return State().CharacterID;
}

void SDKPayV3::Reset()
{
    State() = Shared();
    PayConfig::sPayConfig().reset();
    PayLog::Reset();
    PayProxies::Reset();
}

} // namespace ZUB
