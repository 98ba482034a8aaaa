#include "sdk/android/DesktopPayChannels.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/json/Json.h"
#include "engine/java/Java.h"
#include "sdk/android/JavaArrayList.h"

#include <functional>
#include <mutex>

namespace ZUB {
namespace {

using Outcome = DesktopPayChannels::Outcome;

struct Channels
{
    mutable std::mutex Mutex;
    Outcome Next = Outcome::Accept;
    bool PaypalInit = true;
    bool HoldsBuy = false;
    std::function<void()> Held;
    JavaObject LastOrder;
    std::vector<std::string> Consumed;
    std::vector<std::string> PaypalRequests;
    std::string Key;
};

Channels& TheChannels()
{
    static Channels channels;
    return channels;
}

Outcome NextOutcome()
{
    const std::scoped_lock lock(TheChannels().Mutex);
    return TheChannels().Next;
}

/// Signs like a channel's store: the pay service of the sandbox checks it with the same key.
std::string SignatureOf(const std::string& text)
{
    std::string key;
    {
        const std::scoped_lock lock(TheChannels().Mutex);
        key = TheChannels().Key;
    }
    return ToBase64(HmacSha256(AsBytes(key), AsBytes(text)));
}

JavaObject PurchaseInfo(const std::string& orderId, const std::string& productId)
{
    const std::string iap = Json::Object({{"orderId", "HW." + orderId}, {"productId", productId}}).Dump();
    const std::string signature = SignatureOf(iap);
    return JavaObject("com.k8zzub.bean.PurchaseInfo")
        .Define("getOrderId", [orderId] { return orderId; })
        .Define("getProductId", [productId] { return productId; })
        .Define("getIapData", [iap] { return iap; })
        .Define("getIapSign", [signature] { return signature; })
        .Define("getEnv", [] { return std::string("sandbox"); });
}

void InstallChannel(const JavaObject& channel)
{
    Java::RegisterClass("com.k8zzub.bean.OrderInfo").Define(Java::kConstructor, [] {
        JavaObject order("com.k8zzub.bean.OrderInfo");
        for (const std::string setter : {"setGoodsId", "setSdkOrderId", "setGoodsName", "setGoodsDesc", "setAmount",
                                         "setCount", "setCallbackUrl", "setExtraInfo"}) {
            // The setter writes the field of the object that the constructor gave, which the class keeps.
            order.DefineVariadic(setter, [field = setter.substr(3)](const engine::JavaList& values) {
                const std::scoped_lock lock(TheChannels().Mutex);
                TheChannels().LastOrder.Set(field, values.empty() ? JavaValue() : values.front());
                return JavaValue();
            });
        }
        const std::scoped_lock lock(TheChannels().Mutex);
        TheChannels().LastOrder = JavaObject("com.k8zzub.bean.OrderInfo");
        return order;
    });
    channel.Define("PayInit", [](const JavaObject&, const JavaObject& listener) {
        Java::Post([listener] { listener.Call("onSuccess"); });
    });
    channel.Define("PayProductList", [](const JavaObject&, const JavaObject& ids, const JavaObject& listener) {
        std::vector<JavaValue> items;
        for (const JavaValue& id : JavaArrayList::Items(ids)) {
            items.emplace_back(JavaObject("com.k8zzub.bean.ProductInfo")
                                   .Define("getGoodsId", [id = id.As<std::string>()] { return id; })
                                   .Define("getPrice", [] { return std::string("4.99"); }));
        }
        const JavaObject list = JavaArrayList::New(items);
        Java::Post([listener, list] { listener.Call("onProductListFinish", true, "", list); });
    });
    channel.Define("PayBuyItem", [](const JavaObject&, const JavaObject& /*order*/, const JavaObject& listener) {
        JavaObject fields;
        {
            const std::scoped_lock lock(TheChannels().Mutex);
            fields = TheChannels().LastOrder;
        }
        const JavaObject info = PurchaseInfo(fields.Get<std::string>("SdkOrderId"), fields.Get<std::string>("GoodsId"));
        const Outcome outcome = NextOutcome();
        std::function<void()> answer = [listener, info, outcome] {
            switch (outcome) {
            case Outcome::Accept:
                listener.Call("onSuccess", info);
                break;
            case Outcome::Cancel:
                listener.Call("onCancel", info);
                break;
            case Outcome::Fail:
                listener.Call("onFailed", "the channel refused", info);
                break;
            }
        };
        const std::scoped_lock lock(TheChannels().Mutex);
        if (std::exchange(TheChannels().HoldsBuy, false)) {
            TheChannels().Held = std::move(answer);
        } else {
            Java::Post(std::move(answer));
        }
    });
    channel.Define("PayConsume", [](const JavaObject&, const std::string& iap) {
        const std::scoped_lock lock(TheChannels().Mutex);
        TheChannels().Consumed.push_back(iap);
    });
    channel.Define("QueryPurchase", [](const JavaObject&, const std::string&) {});
    channel.Define("setPayListener", [](const JavaObject&) {});
}

void InstallFlexion()
{
    static JavaObject listener;
    const JavaObject flexion = Java::RegisterClass("com.k8z.sdkpay.flexion.FlexionSDK");
    flexion.Define("initialize", [](const JavaObject&, const JavaObject& given) {
        listener = given;
        Java::Post([given] { given.Call("onInitCallBack", 0, "", ""); });
    });
    flexion.Define("getProductList", [](const JavaObject& ids) {
        std::vector<JavaValue> items;
        for (const JavaValue& id : JavaArrayList::Items(ids)) {
            items.emplace_back(JavaObject("com.k8z.sdkpay.flexion.Item")
                                   .Define("getId", [id = id.As<std::string>()] { return id; })
                                   .Define("getPrice", [] { return std::string("€4.99"); })
                                   .Define("getPriceCurrencyCode", [] { return std::string("EUR"); }));
        }
        const JavaObject list = JavaArrayList::New(items);
        const JavaObject answer = listener;
        Java::Post([answer, list] { answer.Call("onGetProductListCallBack", 0, "", list); });
    });
    flexion.Define("buyItem", [](const std::string& productId, const std::string& orderId) {
        const JavaObject answer = listener;
        const Outcome outcome = NextOutcome();
        const std::string token = "flexion-token-" + NewGuidDigits();
        const std::string receipt = Json::Object({{"token", token}, {"developerPayload", orderId}}).Dump();
        const std::string signature = SignatureOf(receipt);
        const JavaObject purchase = JavaObject("com.k8z.sdkpay.flexion.Purchase")
                                        .Define("getItemId", [productId] { return productId; })
                                        .Define("getDeveloperPayload", [orderId] { return orderId; })
                                        .Define("getToken", [token] { return token; })
                                        .Define("getSignature", [signature] { return signature; })
                                        .Define("toJson", [receipt] { return receipt; });
        Java::Post([answer, outcome, purchase] {
            if (outcome == Outcome::Accept) {
                answer.Call("onBuyItemCallBack", 0, "", purchase);
            } else {
                answer.Call("onBuyItemCallBack", outcome == Outcome::Cancel ? 2 : 7, "no purchase", JavaObject());
            }
        });
    });
    flexion.Define("consumePurchase", [](const std::string& token) {
        const std::scoped_lock lock(TheChannels().Mutex);
        TheChannels().Consumed.push_back(token);
    });
    flexion.Define("getPaymentChannel", [] { return std::string("desktop"); });
}

void InstallPaypal()
{
    Java::RegisterClass("com.k8z.sdkpay.paypal.Paypal").Define(Java::kConstructor, [] {
        JavaObject bridge("com.k8z.sdkpay.paypal.Paypal");
        bridge.Define("init", [](const JavaValue&, const std::string&) {
            const std::scoped_lock lock(TheChannels().Mutex);
            return TheChannels().PaypalInit;
        });
        bridge.Define("buyItem", [](const std::string& request, const JavaObject& listener) {
            {
                const std::scoped_lock lock(TheChannels().Mutex);
                TheChannels().PaypalRequests.push_back(request);
            }
            const bool accepted = NextOutcome() == Outcome::Accept;
            Java::Post([listener, accepted, request] {
                listener.Call("OnFinish", accepted, accepted ? "" : "the payer left", request,
                              accepted ? R"({"status":"COMPLETED"})" : "");
            });
            return true;
        });
        return bridge;
    });
}

void InstallWechat()
{
    Java::RegisterClass("com.k8z.sdkpay.wechat.h5.WechatSDKH5").Define(Java::kConstructor, [] {
        JavaObject checkout("com.k8z.sdkpay.wechat.h5.WechatSDKH5");
        checkout.Define("init", [](const JavaValue&, const JavaObject& listener) {
            Java::Post([listener] { listener.Call("onSdkFinish", 2000, "", ""); });
            return true;
        });
        checkout.Define("buy", [](const JavaObject&, const std::string&, const JavaObject& listener) {
            Java::Post([listener] { listener.Call("onSdkFinish", 2000, "", ""); });
            return true;
        });
        return checkout;
    });
}

} // namespace

DesktopPayChannels& DesktopPayChannels::Install(const JavaObject& channel)
{
    JavaArrayList::Install();
    InstallChannel(channel);
    InstallFlexion();
    InstallPaypal();
    InstallWechat();
    return I();
}

DesktopPayChannels& DesktopPayChannels::I()
{
    static DesktopPayChannels channels;
    return channels;
}

void DesktopPayChannels::Reset()
{
    Channels& channels = TheChannels();
    const std::scoped_lock lock(channels.Mutex);
    channels.Next = Outcome::Accept;
    channels.PaypalInit = true;
    channels.HoldsBuy = false;
    channels.Held = nullptr;
    channels.LastOrder = {};
    channels.Consumed.clear();
    channels.PaypalRequests.clear();
    channels.Key.clear();
}

void DesktopPayChannels::SetSigningKey(std::string key)
{
    const std::scoped_lock lock(TheChannels().Mutex);
    TheChannels().Key = std::move(key);
}

void DesktopPayChannels::SetOutcome(Outcome outcome)
{
    const std::scoped_lock lock(TheChannels().Mutex);
    TheChannels().Next = outcome;
}

void DesktopPayChannels::SetPaypalInitResult(bool isSucceeded)
{
    const std::scoped_lock lock(TheChannels().Mutex);
    TheChannels().PaypalInit = isSucceeded;
}

void DesktopPayChannels::HoldNextBuy()
{
    const std::scoped_lock lock(TheChannels().Mutex);
    TheChannels().HoldsBuy = true;
}

void DesktopPayChannels::ReleaseHeldBuy()
{
    std::function<void()> held;
    {
        const std::scoped_lock lock(TheChannels().Mutex);
        held = std::exchange(TheChannels().Held, nullptr);
    }
    if (held) {
        Java::Post(std::move(held));
    }
}

JavaObject DesktopPayChannels::LastOrder() const
{
    const std::scoped_lock lock(TheChannels().Mutex);
    return TheChannels().LastOrder;
}

std::vector<std::string> DesktopPayChannels::Consumed() const
{
    const std::scoped_lock lock(TheChannels().Mutex);
    return TheChannels().Consumed;
}

std::vector<std::string> DesktopPayChannels::PaypalRequests() const
{
    const std::scoped_lock lock(TheChannels().Mutex);
    return TheChannels().PaypalRequests;
}

} // namespace ZUB
