#include "sdk/pay/gplay/SDKPayGplayProxy.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/android/JavaArrayList.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/Secrets.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

namespace ZUB {
namespace {

std::string ClassName(const std::string& name)
{
    return DesktopPlayStore::kPackage + name;
}

/// The heartbeat runs for as long as the proxy.
constexpr double kForever = 4'294'967'295.0;

std::string CachePath()
{
    return GlobalUtil::sGplayCompletePaymentPath();
}

/// Takes the order's purchase out of the cache. The store's cache speaks in its own lines in the log, so that one
/// store's removals can be told from the channel's there.
void DeleteCompletePayment(const std::string& orderID)
{
    try {
        PayLog::Log("ZUB=>GPay DeleteCompletePayment");
        std::optional<std::vector<PayFiles::Payment>> payments = PayFiles::ReadPayments(CachePath());
        if (!payments || payments->empty()) {
            PayLog::Log("ZUB=>GPay DeleteCompletePayment  error! local list is empty! return");
            return;
        }
        const auto stored = std::ranges::find_if(
            *payments, [&](const PayFiles::Payment& known) { return known.GetOr("order_id") == orderID; });
        if (stored != payments->end()) {
            payments->erase(stored);
            PayFiles::WritePayments(CachePath(), *payments);
        }
        PayLog::Log("ZUB<=GPay DeleteCompletePayment");
    } catch (const std::exception& error) {
        PayLog::Log(Format("ZUB<=GPay DeleteCompletePayment e:{0}", error.what()));
    }
}

/// As the engine escapes text for a URL: a blank as "+", and reserved and other bytes as "%xx".
std::string UrlEscape(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || std::string_view("-_.!~*'()").find(c) != std::string_view::npos) {
            escaped += c;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", byte);
            escaped += hex;
        }
    }
    return escaped;
}

/// The purchase JSON with its token masked, for the log collector.
std::string MaskedIap(const std::string& iap)
{
    return Secrets::MaskText(iap);
}

} // namespace

PayFiles::Payment SDKPayGplayProxy::RecordOf(const JavaObject& purchase)
{
    const std::vector<JavaValue> products = JavaArrayList::Items(purchase.Call<JavaObject>("getProducts"));
    const auto identifiers = purchase.Call<JavaObject>("getAccountIdentifiers");
    const std::string accountId = identifiers ? identifiers.Call<std::string>("getObfuscatedAccountId") : "";
    const std::string profileId = identifiers ? identifiers.Call<std::string>("getObfuscatedProfileId") : "";
    const std::vector<std::string> fields = Split(accountId, '|');
    const bool hasIds = fields.size() >= 3;
    const std::string token = purchase.Call<std::string>("getPurchaseToken");
    PayLog::RememberSecret(token);
    PayFiles::Payment record;
    record["product_id"] = products.empty() ? "" : products.front().As<std::string>();
    record["order_id"] = profileId;
    record["reason"] = "";
    record["purchase_token"] = token;
    record["purchase_state"] = ToString(purchase.Call<int64_t>("getPurchaseState"));
    record["signature"] = UrlEscape(purchase.Call<std::string>("getSignature"));
    record["iap_data"] = purchase.Call<std::string>("getOriginalJson");
    record["character_id"] = hasIds ? fields[1] : "";
    record["account_id"] = hasIds ? fields[0] : "";
    record["server_id"] = hasIds ? fields[2] : "";
    record["isAcknowledged"] = purchase.Call<bool>("isAcknowledged") ? "True" : "False";
    return record;
}

void SDKPayGplayProxy::HandlePayResultSuccess(const JavaObject& purchases)
{
    PayLog::Log("ZUB=>GPay HandlePayResultSuccess start.");
    const std::vector<JavaValue> items = JavaArrayList::Items(purchases);
    const int64_t count = purchases ? static_cast<int64_t>(items.size()) : -1;
    std::vector<PayFiles::Payment> records;
    for (size_t index = 0; index < items.size(); ++index) {
        PayFiles::Payment record = RecordOf(items[index].As<JavaObject>());
        if (IsBlank(record.GetOr("order_id")) || IsBlank(record.GetOr("account_id"))) {
            PayLog::Event(LogAction::CN_CHANNEL_BUY_RESULT, PayCode::IAS_ERROR_UNKNOWN_ERROR,
                          Format("GetObfuscatedProfileId is null. HandlePayResultSuccess. index={0}/{1} AccountId={2} "
                                 "iap_data={3}",
                                 index, count, record.GetOr("account_id"), MaskedIap(record.GetOr("iap_data"))),
                          Provider::GOOGLE_PAY);
        }
        std::string goodsType;
        bool hasGoodsType = false;
        for (const PayEntry& product : m_GlobalProductList) {
            if (product && product->Get("product_id").Text() == record.GetOr("product_id")) {
                hasGoodsType = product->Contains("goods_type");
                goodsType = product->Get("goods_type").Text();
            }
        }
        PayFiles::Payment cached;
        for (const auto& [key, value] : record) {
            if (key == "isAcknowledged") {
                cached["goods_type"] = hasGoodsType ? goodsType : "";
            }
            cached[key] = value;
        }
        records.push_back(cached);
        SDKPayV3::SaveCompletePayment(CachePath(), cached);
        NativeConsumePurchase(goodsType, record.GetOr("isAcknowledged"), record.GetOr("purchase_state"),
                              record.GetOr("purchase_token"));
    }
    GplayVerifyOrder(records);
    PayLog::Log("ZUB<=GPay HandlePayResultSuccess finish.");
}

void SDKPayGplayProxy::GplayVerifyOrder(const std::vector<PayFiles::Payment>& records)
{
    PayLog::Log("ZUB=>GPay GplayVerifyOrder start.");
    if (records.empty()) {
        PayLog::Log("ZUB=>GPay GplayVerifyOrder...return");
        return;
    }
    for (const PayFiles::Payment& record : records) {
        const Json iap = CommonUtil::String2dict(record.GetOr("iap_data"), Json());
        const std::string playOrderId = iap.Get("orderId").Text();
        if (!playOrderId.starts_with("GPA.") || iap.Get("obfuscatedProfileId").Text().empty()) {
            DeleteCompletePayment(record.GetOr("order_id"));
            continue;
        }
        const std::string text = Json::ObjectOf(record).Dump();
        ThreadManager::RunInMainThread([playOrderId, text] {
            PayLog::Log("ZUB=>GPay GplayVerifyOrder To handle verify order." + playOrderId);
            SDKPayV3::HandleVerifyOrder(text, Provider::GOOGLE_PAY);
        });
    }
    PayLog::Log("ZUB<=GPay GplayVerifyOrder finish.");
}

void SDKPayGplayProxy::NativeConsumePurchase(const std::string& goodsType, const std::string& acknowledged,
                                             const std::string& state, const std::string& token)
{
    PayLog::Log(Format("ZUB=>GPay NativeConsume goods_type={0} {1} {2}", goodsType, acknowledged, state));
    const auto consume = [this, &token] {
        try {
            PayLog::Log("ZUB=>GPay NativeConsumePurchase");
            const JavaObject params = Java::Class(ClassName("ConsumeParams")).Call<JavaObject>("newBuilder");
            params.Call("setPurchaseToken", token);
            BillingClient().Call("consumeAsync", params.Call<JavaObject>("build"), m_ConsumeListener);
            PayLog::Log("ZUB<=GPay NativeConsumePurchase");
        } catch (const std::exception& error) {
            PayLog::Log(Format("ZUB=>GPay NativeConsumePurchase ex:{0}", error.what()));
        }
    };
    const auto acknowledge = [this, &token] {
        try {
            PayLog::Log("ZUB=>GPay NativeConsume subscription Purchase");
            const JavaObject params =
                Java::Class(ClassName("AcknowledgePurchaseParams")).Call<JavaObject>("newBuilder");
            params.Call("setPurchaseToken", token);
            BillingClient().Call("acknowledgePurchase", params.Call<JavaObject>("build"), m_AcknowledgeListener);
        } catch (const std::exception& error) {
            PayLog::Log(Format("ZUB=>GPay acknowledgePurchase ex:{0}", error.what()));
        }
    };
    if (IsBlank(goodsType)) {
        consume();
    } else if (ToLower(Trim(goodsType)) != "subscription") {
        consume();
        return;
    }
    if (state == "1" && !acknowledged.empty() && ToLower(acknowledged) != "true") {
        acknowledge();
    }
}

void SDKPayGplayProxy::ConsumeProduct(const std::string& /*productID*/, const std::string& orderID,
                                      const PayData& extensions)
{
    PayLog::Log("ZUB=>GPay ConsumeProduct");
    if (extensions.IsText()) {
        const Json json = CommonUtil::String2dict(extensions.Text(), Json());
        const std::string token = json.Get("purchase_token").Text();
        const std::string goodsType = json.Get("goods_type").Text();
        const std::string state = json.Get("purchase_state").Text();
        const std::string acknowledged = json.Get("isAcknowledged").Text();
        PayLog::Log(Format("ZUB=>GPay ConsumeProduct goodsType={0} {1} {2}", goodsType, state, acknowledged));
        if (token.size() >= 2) {
            NativeConsumePurchase(goodsType, acknowledged, state, token);
        }
    }
    const std::optional<std::vector<PayFiles::Payment>> cached = PayFiles::ReadPayments(CachePath());
    if (!cached || cached->empty()) {
        LogError("ConsumeProduct local list is empty!");
    } else {
        DeleteCompletePayment(orderID);
    }
    PayLog::Log("ZUB<=GPay ConsumeProduct");
}

void SDKPayGplayProxy::VerifySuccess(const std::string& /*productID*/, const std::string& orderID,
                                     const PayData& /*extensions*/)
{
    // The pay service has the purchase: it must not be verified again at every heartbeat. An accepted purchase is
    // consumed next, which removes its record; one that the service had honoured before is not, so the record goes
    // once this turn is over.
    ThreadManager::RunInMainThread([orderID] {
        const std::optional<std::vector<PayFiles::Payment>> cached = PayFiles::ReadPayments(CachePath());
        if (cached && std::ranges::any_of(*cached, [&orderID](const PayFiles::Payment& payment) {
                return payment.GetOr("order_id") == orderID;
            })) {
            DeleteCompletePayment(orderID);
        }
    });
}

std::string SDKPayGplayProxy::CreatePayload(const BuyItemInfo& /*info*/, const std::string& jsonParam)
{
    if (jsonParam.empty()) {
        return "";
    }
    const Json json = CommonUtil::String2dict(jsonParam, Json());
    const auto value = [&json](const char* key) { return json.Get(key).Text(); };
    return PayloadOf({{"client_order_id", value("order_id")},
                      {"for_user", value("account_id")},
                      {"server_id", value("server_id")},
                      {"product_id", value("product_id")},
                      {"env", ""},
                      {"iap_data", value("iap_data")},
                      {"signature", value("signature")}});
}

void SDKPayGplayProxy::InitHeartBeat()
{
    if (m_IsHeartBeatStarted) {
        return;
    }
    m_IsHeartBeatStarted = true;
    m_HeartBeatTimer =
        QEL::TimerManager::Tick(kForever, heartBeatInterval / 1000.0F, {this, &SDKPayGplayProxy::HeartBeatCallback});
}

void SDKPayGplayProxy::HeartBeatCallback()
{
    if (CommonUtil::IsApiInvokedTooQuick("GP_HeartBeatCallback", 200)) {
        PayLog::Log("Heartbeat to verify order to quick.");
        return;
    }
    const Ref<SDKPayGplayProxy> self(this);
    ThreadManager::RunInMainThread([self] {
        if (!self) {
            return;
        }
        if (CommonUtil::IsApiInvokedTooQuick("GP_HeartBeatCallbackRunInMainThread", 1000)) {
            PayLog::Log("Heartbeat to verify order in main thread to quick.");
            return;
        }
        const std::optional<std::vector<PayFiles::Payment>> cached = PayFiles::ReadPayments(CachePath());
        if (cached && !cached->empty()) {
            PayLog::Log(Format("Heartbeat to verify order.{0}", cached->size()));
            self->GplayVerifyOrder(*cached);
        }
    });
}

void SDKPayGplayProxy::OnForegroundChanged()
{
    if (m_IsHeartBeatStarted && !m_HeartBeatTimer) {
        m_IsHeartBeatStarted = false;
        InitHeartBeat();
    }
    if (!m_IsBillingClientReady) {
        return;
    }
    if (m_IsEnterForegroundOnPurchaseUpdated) {
        PayLog::Log("No query google play while entry foreground.");
    } else {
        PayLog::Log("To query google play while entry foreground.");
        QueryPurchaseAsync();
    }
}

void SDKPayGplayProxy::OnBackgroundChanged()
{
    m_HeartBeatTimer.Stop();
    m_HeartBeatTimer = {};
    PayLog::Log("Reset _isEnterForegroundOnPurchaseUpdated while entry background.");
    m_IsEnterForegroundOnPurchaseUpdated = false;
}

} // namespace ZUB
