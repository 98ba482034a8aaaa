#include "sdk/pay/channels/AndroidPay.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "sdk/android/JavaArrayList.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <cstdio>
#include <limits>

namespace ZUB {
namespace {

Ptr<AndroidPay>& TheInstance()
{
    static Ptr<AndroidPay> instance;
    return instance;
}

/// The channel's complete-payment cache.
std::string ChannelCompletePaymentPath()
{
    return GlobalUtil::sChannelCompletePaymentPath();
}

/// The channel's record of a purchase, which verification, the cache and consuming share.
PayFiles::Payment RecordOf(const JavaObject& purchase)
{
    PayFiles::Payment record;
    record["iap_data"] = purchase.Call<std::string>("getIapData");
    record["signature"] = purchase.Call<std::string>("getIapSign");
    record["order_id"] = purchase.Call<std::string>("getOrderId");
    record["product_id"] = purchase.Call<std::string>("getProductId");
    record["pay_env"] = purchase.Call<std::string>("getEnv");
    return record;
}

/// Form encoding: a blank as "+", letters, digits and - _ . ! * ( ) as they are, and other bytes as "%xx".
std::string FormEncode(std::string_view text)
{
    std::string encoded;
    for (const char c : text) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || std::string_view("-_.!*()").find(c) != std::string_view::npos) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(c));
            encoded += hex;
        }
    }
    return encoded;
}

/// The quantity as the channel counts it: none for a text that is no whole number; a whole number beyond 16 bits,
/// however long, fails the purchase.
std::optional<int16_t> CountOf(const std::string& quantity)
{
    const std::string_view digits = std::string_view(quantity).substr(quantity.starts_with('-') ? 1 : 0);
    if (digits.empty() || !std::ranges::all_of(digits, IsAsciiDigit)) {
        return std::nullopt;
    }
    const std::optional<int64_t> count = TryParse<int64_t>(quantity);
    if (!count || *count < std::numeric_limits<int16_t>::min() || *count > std::numeric_limits<int16_t>::max()) {
        throw std::out_of_range("the quantity " + quantity + " is out of range");
    }
    return static_cast<int16_t>(*count);
}

/// Runs a listener's work on the main thread, with the callback guarded against a second answer.
void OnMain(Action<> work)
{
    ThreadManager::RunInMainThread(std::move(work));
}

JavaObject ZubPayBuyItemListener(PayCallback callBack, std::atomic<bool>* updated)
{
    JavaObject listener("com.k8zzub.listener.IPayBuyItemListener");
    listener.Define("onSuccess", [callBack, updated](const JavaObject& purchase) {
        *updated = true;
        PayLog::Log("android pay onSuccess");
        const PayFiles::Payment record = RecordOf(purchase);
        OnMain([callBack, record, purchase] {
            if (ZubSdk::GetProviderFromCcn() == SDKPayV3Proxy::Provider::HMS) {
                const std::string extension = Json::ObjectOf(record).Dump();
                // Saved also without a character token: the next Init verifies it.
                if (SDKPayV3::SaveCompletePayment(ChannelCompletePaymentPath(), record)) {
                    if (AndroidPay* proxy = AndroidPay::Instance()) {
                        proxy->ConsumeProduct(record.GetOr("product_id"), record.GetOr("order_id"), extension);
                    }
                }
                if (GlobalUtil::sCharacterJwtToken.empty()) {
                    PayLog::Log("android(hms) pay...onBuyItemCallBack error: GlobalUtil.sCharacterJwtToken is empty");
                } else {
                    SDKPayV3::HandleVerifyOrder(extension, SDKPayV3Proxy::Provider::ANDROID);
                }
            }
            if (callBack) {
                callBack(PayCode::IAS_SUCCESS, "pay success", PayData(purchase));
            }
        });
    });
    const auto failed = [callBack, updated](PayCode code, const std::string& message, const JavaObject& purchase) {
        *updated = true;
        const std::string orderId = purchase ? purchase.Call<std::string>("getOrderId") : "";
        OnMain([callBack, code, message, orderId] {
            SDKPayV3::HandleCancelOrder(orderId, message);
            if (callBack) {
                callBack(code, message, PayData::Empty());
            }
        });
    };
    listener.Define("onFailed", [failed](const std::string& message, const JavaObject& purchase) {
        failed(PayCode::IAS_ERROR_UNKNOWN_ERROR, message, purchase);
    });
    listener.Define("onCancel", [failed](const JavaObject& purchase) {
        failed(PayCode::IAS_ERROR_PAYMENT_IS_CANCEL, "pay cancel", purchase);
    });
    return listener;
}

JavaObject ZubPayInitListener(const PayCallback& callBack)
{
    JavaObject listener("com.k8zzub.listener.IPayInitListener");
    listener.Define("onSuccess", [callBack] { OnMain([callBack] { callBack(PayCode::IAS_SUCCESS, "", PayData()); }); });
    listener.Define("onFailed", [callBack](const std::string& message) {
        OnMain([callBack, message] { callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, message, PayData()); });
    });
    return listener;
}

} // namespace

void AndroidPay::BootstrapInit()
{
    if (!TheInstance()) {
        TheInstance() = New<AndroidPay>();
    }
}

void AndroidPay::ReleaseInstance()
{
    TheInstance() = nullptr;
}

AndroidPay* AndroidPay::Instance()
{
    return TheInstance().Get();
}

AndroidPay::AndroidPay() : SDKPayV3Proxy(Provider::ANDROID)
{
    Register(this);
    const Ref<AndroidPay> self(this);
    V3SDKManager::Instance().RegisterEvent(
        V3EventType::OnApplicationEnterBackground,
        [self](const EventArgs&) {
            OnMain([self] {
                if (self) {
                    self->OnBackgroundChanged();
                }
            });
        },
        this);
    V3SDKManager::Instance().RegisterEvent(
        V3EventType::OnApplicationEnterForeground,
        [self](const EventArgs&) {
            OnMain([self] {
                if (self) {
                    self->OnForegroundChanged();
                }
            });
        },
        this);
}

void AndroidPay::Init(PayCallback callBack, const PayData& /*extension*/)
{
    m_IsInit = true;
    PayLog::Log("PayInit");
    try {
        if (ZubSdk::GetProviderFromCcn() == Provider::HMS) {
            ZubSdk::CallWithOutActivity(ZubSdk::Action::setPayListener,
                                        ZubPayBuyItemListener({}, &m_IsEnterForegroundOnPurchaseUpdated));
        }
        ZubSdk::Call(ZubSdk::Action::PayInit, ZubPayInitListener(callBack));
        SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(ChannelCompletePaymentPath(), Provider::ANDROID);
    } catch (const std::exception& error) {
        PayLog::Log(Format("PayInit exception: {0}", error.what()));
        // Answered: a channel that never started would leave the pay flow waiting for an init that never comes.
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

void AndroidPay::ProductList(const std::vector<std::string>& products, PayCallback callBack,
                             const PayData& /*extension*/)
{
    PayLog::Log("PayProductList");
    try {
        std::vector<JavaValue> ids(products.begin(), products.end());
        JavaObject listener("com.k8zzub.listener.IPayProductListListener");
        listener.Define(
            "onProductListFinish", [callBack](bool succeed, const std::string& message, const JavaObject& items) {
                Json records = Json::Array();
                for (const JavaValue& item : JavaArrayList::Items(items)) {
                    const auto product = item.As<JavaObject>();
                    records.Add(Json::Object({{"product_id", product.Call<std::string>("getGoodsId")},
                                              {"formatted_price", product.Call<std::string>("getPrice")},
                                              {"price_country", ""}}));
                }
                OnMain([callBack, succeed, message, text = records.Dump()] {
                    callBack(succeed ? PayCode::IAS_SUCCESS : PayCode::IAS_ERROR_UNKNOWN_ERROR, message, text);
                });
            });
        ZubSdk::Call(ZubSdk::Action::PayProductList, JavaArrayList::New(ids), listener);
    } catch (const std::exception& error) {
        PayLog::Log(Format("PayProductList exception: {0}", error.what()));
        // Answered: the shop waits for its prices, and a query that never reached the channel has no other answer.
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

double AndroidPay::AmountOf(const std::string& price)
{
    return TryParse<double>(price).value_or(0);
}

void AndroidPay::Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
                     const PayData& extension)
{
    PayLog::Log("PayBuyItem");
    try {
        const JavaObject order = Java::New("com.k8zzub.bean.OrderInfo");
        order.Call("setGoodsId", info.ProductID);
        order.Call("setSdkOrderId", orderID);
        order.Call("setGoodsName", info.ProductName);
        order.Call("setGoodsDesc", info.ProductName);
        if (!TryParse<double>(info.Price)) {
            PayLog::Log("amount format exception");
        }
        order.Call("setAmount", AmountOf(info.Price));
        const std::optional<int16_t> count = CountOf(info.Quantity);
        if (!count) {
            PayLog::Log("count format exception");
        }
        order.Call("setCount", static_cast<int>(count.value_or(1)));
        const Json answer = CommonUtil::String2dict(extension.Text(), Json());
        if (answer.IsObject()) {
            const Json* prepay = answer.Find("prepay_info");
            const std::string prepayText = prepay && !prepay->IsNull() ? prepay->Text() : "";
            Json payInfo = prepay && !prepay->IsNull() ? CommonUtil::String2dict(prepayText, Json()) : Json::Object();
            std::string text = prepayText;
            if (payInfo.IsObject()) {
                order.Call("setCallbackUrl", payInfo.Get("notify_url").Text());
                payInfo.Set("oppo_server_id", info.ServerID);
                text = payInfo.Dump();
            }
            PayLog::Log("payInfo: " + text);
            order.Call("setExtraInfo", text);
        }
        ZubSdk::Call(ZubSdk::Action::PayBuyItem, order,
                     ZubPayBuyItemListener(callBack, &m_IsEnterForegroundOnPurchaseUpdated));
    } catch (const std::exception& error) {
        PayLog::Log(Format("PayBuyItem exception: {0}", error.what()));
        // Answered: a purchase that failed before it reached the channel would leave the game waiting for good.
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

void AndroidPay::ConsumeProduct(const std::string& /*productID*/, const std::string& /*orderID*/,
                                const PayData& extensions)
{
    PayLog::Log("PayConsume");
    try {
        if (!extensions.IsText()) {
            return;
        }
        const std::string iap = CommonUtil::String2dict(extensions.Text(), Json()).Get("iap_data").Text();
        if (iap.size() > 1) {
            ZubSdk::Call(ZubSdk::Action::PayConsume, iap);
        }
    } catch (const std::exception& error) {
        PayLog::Log(Format("ConsumeProduct exception: {0}", error.what()));
    }
}

void AndroidPay::VerifySuccess(const std::string& /*productID*/, const std::string& /*orderID*/,
                               const PayData& extensions)
{
    PayLog::Log("VerifySuccess");
    try {
        if (extensions.IsText()) {
            const Json record = CommonUtil::String2dict(extensions.Text(), Json());
            SDKPayV3::DeleteCompletePayment(ChannelCompletePaymentPath(),
                                            {{"order_id", record.Get("order_id").Text()}});
        }
    } catch (const std::exception& error) {
        PayLog::Log(Format("VerifySuccess exception: {0}", error.what()));
    }
}

std::string AndroidPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam)
{
    PayLog::Log("CreatePayload");
    if (IsBlank(jsonParam)) {
        return "";
    }
    const Json json = CommonUtil::String2dict(jsonParam, Json());
    const auto value = [&json](const char* key) { return json.Get(key).Text(); };
    const std::string provider = ZubSdk::GetProviderFromCcn();
    if (provider == Provider::HMS) {
        return PayloadOf({{"client_order_id", value("order_id")},
                          {"for_user", info.AccountID},
                          {"server_id", ""},
                          {"product_id", value("product_id")},
                          {"iap_data", value("iap_data")},
                          {"signature", FormEncode(value("signature"))}});
    }
    if (provider == Provider::WECHAT) {
        const Json iap = CommonUtil::String2dict(value("iap_data"), Json());
        return PayloadOf({{"mch_id", iap.Get("mch_id").Text()}, {"order_id", iap.Get("order_id").Text()}});
    }
    if (provider == Provider::ALIPAY) {
        return PayloadOf({{"order_id", value("order_id")},
                          {"for_user", info.AccountID},
                          {"server_id", ""},
                          {"transaction_id", value("transaction_id")},
                          {"product_id", value("product_id")},
                          {"receipt", value("receipt")},
                          {"env", value("pay_env")}});
    }
    return "";
}

void AndroidPay::OnBackgroundChanged()
{
    PayLog::Log("Reset _isEnterForegroundOnPurchaseUpdated while entry background.");
    m_IsEnterForegroundOnPurchaseUpdated = false;
}

void AndroidPay::OnForegroundChanged()
{
    if (!m_IsInit) {
        return;
    }
    PayLog::Log("To query purchase while entry foreground.");
    if (m_IsEnterForegroundOnPurchaseUpdated) {
        PayLog::Log("No query google play while entry foreground.");
        return;
    }
    try {
        ZubSdk::Call(ZubSdk::Action::QueryPurchase, "");
    } catch (const std::exception& error) {
        PayLog::Log(Format("QueryPurchase exception: {0}", error.what()));
    }
}

} // namespace ZUB
