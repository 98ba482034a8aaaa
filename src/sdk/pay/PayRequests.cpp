#include "sdk/pay/SDKPayV3.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/device/Foundation.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3Proxy.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/Secrets.h"

namespace ZUB {
namespace {

using Proxy = SDKPayV3Proxy;

void Send(const std::string& path, SDKCore::Method method, JsonObject parameters, SDKPayV3CallBack callBack)
{
    SDKCore::ZUBCharacterRequest(Names::ServerName::Pay, path, method, std::move(parameters),
                                 [callBack](bool success, const std::string& message, const std::string& body) {
                                     callBack(success, message, body);
                                 });
}

void Get(const std::string& path, JsonObject parameters, SDKPayV3CallBack callBack)
{
    Send(path, SDKCore::Method::Get, std::move(parameters), std::move(callBack));
}

void Post(const std::string& path, JsonObject parameters, SDKPayV3CallBack callBack)
{
    Send(path, SDKCore::Method::Post, std::move(parameters), std::move(callBack));
}

std::string OrderIdOfIap(const std::string& iapData)
{
    const Json purchase = CommonUtil::String2dict(iapData, Json());
    return purchase.Get("orderId").Text();
}

void UploadPaySuccessLog(PayCode error, const std::string& platform, const std::string& platformOrderID,
                         const std::string& thirdOrderID, const std::string& callbackTime)
{
    if (error != PayCode::IAS_SUCCESS) {
        return;
    }
    Json message =
        Json::Object({{"platform", platform}, {"platformOrderID", platformOrderID}, {"thirdOrderID", thirdOrderID}});
    if (!IsBlank(callbackTime)) {
        message.Set("callbackTime", callbackTime);
    }
    PayLog::Event(LogAction::CN_PAY_SUCCESS, PayCode::IAS_SUCCESS, message.DumpIndented(), platform);
}

void SendStatus(const std::string& status, const std::string& orderId, const std::string& channelOrderId,
                JsonObject extra = {})
{
    JsonObject parameters{{"pay_status", status}, {"client_order_id", orderId}, {"channel_order_id", channelOrderId}};
    for (auto& [key, value] : extra) {
        parameters[key] = std::move(value);
    }
    SDKPayV3::RequestLog(std::move(parameters));
}

} // namespace

void SDKPayV3::GetBuyList(const std::string& clientID, const std::string& provider, SDKPayV3CallBack callBack,
                          const std::string& userID)
{
    PayLog::Batch(LogAction::SdkPayGetBuyList, Format("ClientID: {0}, Provider: {1}", clientID, provider), provider);
    Get("/buylist", {{"client_id", clientID}, {"provider", provider}, {"user_id", userID}}, std::move(callBack));
}

void SDKPayV3::QueryNotVerifyOrder(const std::string& clientID, const std::string& accountID,
                                   const std::string& serverID, const std::string& provider, SDKPayV3CallBack callBack)
{
    Get("/unpaid/clientorder",
        {{"client_id", clientID}, {"account_id", accountID}, {"server_id", serverID}, {"provider", provider}},
        std::move(callBack));
}

void SDKPayV3::GetServerInfo(SDKPayV3CallBack callBack)
{
    Get("/info", {}, std::move(callBack));
}

void SDKPayV3::GetServerStatus(SDKPayV3CallBack callBack)
{
    Get("/status", {}, std::move(callBack));
}

void SDKPayV3::CreateOrder(const BuyItemInfo& info, const std::string& env, SDKPayV3CallBack callBack)
{
    PayLog::Batch(LogAction::SdkCreateOrder,
                  Format("ClientID: {0}, AccountID: {1}, ServerID: {2}, Provider: {3}, PayToken: {4}, "
                         "ProductID: {5} ,Quantity: {6}, ShopProductKey: {7}, CPProduct: {8}, CharacterID: {9}, "
                         "ExtensionInfo: {10}, env: {11}, CountryCode: {12}, UrlScheme: {13}",
                         info.ClientID, info.AccountID, info.ServerID, info.Provider,
                         info.PayToken.empty() ? "" : std::string(Secrets::kMask), info.ProductID, info.Quantity,
                         info.ShopProductKey, info.CPProduct, info.CharacterID, info.ExtensionInfo, env,
                         info.CountryCode, info.UrlScheme),
                  info.Provider);
    JsonObject parameters{{"client_id", info.ClientID},
                          {"account_id", info.AccountID},
                          {"server_id", info.ServerID},
                          {"provider", info.Provider},
                          {"pay_token", info.PayToken},
                          {"product_id", info.ProductID},
                          {"quantity", info.Quantity},
                          {"shop_product_key", IsBlank(info.ShopProductKey) ? "" : info.ShopProductKey},
                          {"cp_product", info.CPProduct},
                          {"character_id", info.CharacterID},
                          {"ext_info", info.ExtensionInfo},
                          {"env", env},
                          {"channel_ext_info", CreateChannelExtInfo(info.Provider, info.UrlScheme, info.CountryCode)},
                          {"user_ip", CommonUtil::GetIP()}};
    if (info.Provider == Proxy::Provider::FLEXION) {
        PayLog::Log("GetExtraParams");
        if (Proxy* flexion = Proxy::P(Proxy::Provider::FLEXION)) {
            const std::string extra = flexion->GetExtraParams();
            PayLog::Log("extraParams: " + extra);
            parameters["payment_channel"] = extra;
        }
    }
    Post("/clientorder/create", std::move(parameters), std::move(callBack));
}

void SDKPayV3::CancelOrder(const std::string& orderID, SDKPayV3CallBack callBack, const std::string& reason)
{
    Post("/cancel/clientorder", {{"order_id", orderID}, {"reason", reason}}, std::move(callBack));
}

void SDKPayV3::VerifyOrder(const BuyItemInfo& record, const std::string& provider, const std::string& payload,
                           SDKPayV3CallBack callBack)
{
    Post("/order/honour/ext",
         {{"client_id", record.ClientID},
          {"provider", provider},
          {"pay_token", record.PayToken},
          {"product_id", record.ProductID},
          {"quantity", record.Quantity},
          {"cp_product", record.CPProduct},
          {"ext_info", record.ExtensionInfo},
          {"payload", payload}},
         std::move(callBack));
}

void SDKPayV3::HonourExtWithOrderId(const std::string& provider, const std::string& orderId, const std::string& iapInfo,
                                    SDKPayV3CallBack callBack)
{
    Post("/order/honour/ext/without/paytoken", {{"provider", provider}, {"order_id", orderId}, {"iap_info", iapInfo}},
         std::move(callBack));
}

void SDKPayV3::ExceptionUpload(const std::string& provider, const std::string& exceptionPayload,
                               SDKPayV3CallBack callBack)
{
    Post("/order/exception/upload", {{"provider", provider}, {"exception_payload", exceptionPayload}},
         std::move(callBack));
}

void SDKPayV3::RequestLog(JsonObject parameters)
{
    Post("/order/payment/state/upload", std::move(parameters), {});
}

std::string SDKPayV3::CreateChannelExtInfo(const std::string& provider, const std::string& urlScheme,
                                           const std::string& countryCode)
{
    if (provider != Proxy::Provider::AGGREGATE) {
        return "";
    }
    const PayConfig config = PayConfig::sPayConfig().value_or(PayConfig());
    const std::string country = IsBlank(countryCode) ? Foundation::LocaleCountryCode() : countryCode;
    const std::optional<AuthAccountInfo>& account = SDKAuth::AuthResultInfo;
    const Json email = account ? Json(account->account_email) : Json();
    const Json createdAt = account ? Json(account->acc_create_at) : Json();
    const std::optional<std::string> phone = account ? account->GetAccountPhoneNumber() : std::nullopt;
    return Json::Object({{"return_url", config.ReturnUrl() + "/" + CommonUtil::UrlEncode(urlScheme)},
                         {"country_code", country},
                         {"account_email", email},
                         {"acc_create_at", createdAt},
                         {"account_phone", phone.value_or("")}})
        .Dump();
}

std::string SDKPayV3::CreateIapInfo(const std::string& jsonParam)
{
    if (jsonParam.empty()) {
        return "";
    }
    const Json json = CommonUtil::String2dict(jsonParam, Json());
    return "iap_data=" + json.Get("iap_data").Text() + "&signature=" + json.Get("signature").Text();
}

std::string SDKPayV3::RealProvider(const std::string& provider)
{
    return provider == Proxy::Provider::ANDROID ? ZubSdk::GetProviderFromCcn() : provider;
}

void SDKPayV3::SendPayLog(PayCode error, const std::string& platform, const std::string& orderId,
                          const PayData& thirdData)
{
    try {
        const std::string status = ToString(static_cast<int>(PayStatusOf(error)));
        if (platform == Proxy::Provider::IOS || platform == Proxy::Provider::HMS) {
            if (thirdData.IsNull()) {
                return;
            }
            const Json data = CommonUtil::String2dict(thirdData.Text(), Json());
            if (platform == Proxy::Provider::IOS) {
                const std::string channelOrderId = data.Get("transaction_id").Text();
                const std::string time = data.Get("callback_time").Text();
                SendStatus(status, orderId, channelOrderId, {{"local_time", time}});
                UploadPaySuccessLog(error, platform, orderId, channelOrderId, time);
            } else {
                const std::string channelOrderId = OrderIdOfIap(data.Get("in_app_purchase_data").Text());
                SendStatus(status, orderId, channelOrderId);
                UploadPaySuccessLog(error, platform, orderId, channelOrderId, "");
            }
            return;
        }
        if (platform != Proxy::Provider::GOOGLE_PAY) {
            return;
        }
        const Json records = thirdData.ToJson();
        if (records.IsArray() && records.Size() > 0) {
            std::string current = orderId;
            for (const Json& record : records.AsArray()) {
                const std::string channelOrderId = OrderIdOfIap(record.Get("iap_data").Text());
                if (const std::string own = record.Get("order_id").Text(); !own.empty()) {
                    current = own;
                }
                if (!current.empty()) {
                    SendStatus(status, current, channelOrderId);
                    UploadPaySuccessLog(error, platform, current, channelOrderId, "");
                }
            }
        } else if (!orderId.empty()) {
            SendStatus(status, orderId, "", {{"none_pay_result", "True"}});
            UploadPaySuccessLog(error, platform, orderId, "", "");
        }
    } catch (const std::exception& error) {
        PayLog::Log(Format("SendPayLog failed: {0}", error.what()));
    }
}

} // namespace ZUB
