#include "sdk/pay/channels/FlexionPay.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "sdk/android/JavaArrayList.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/util/CommonUtil.h"

namespace ZUB {
namespace {

Ptr<FlexionPay>& TheInstance()
{
    static Ptr<FlexionPay> instance;
    return instance;
}

JavaObject Flexion()
{
    return Java::Class(FlexionPay::kJavaClass);
}

} // namespace

void FlexionPay::BootstrapInit()
{
    if (!TheInstance()) {
        TheInstance() = New<FlexionPay>();
    }
}

void FlexionPay::ReleaseInstance()
{
    TheInstance() = nullptr;
}

FlexionPay::FlexionPay() : SDKPayV3Proxy(Provider::FLEXION)
{
    Register(this);
}

void FlexionPay::Init(PayCallback callBack, const PayData& /*extension*/)
{
    PayLog::Log("ZUB...Flexion Init");
    m_InitCallBack = std::move(callBack);
    const std::optional<PayConfig>& config = PayConfig::sPayConfig();
    m_FlexionEnv = config && !IsBlank(config->GetPayEnv()) ? config->GetPayEnv() : PayConfig::PayEnv::FlexionEnvLive;
    try {
        Flexion().Call("initialize", Java::CurrentActivity(), AndroidFlexionListener());
    } catch (const JavaException& error) {
        PayLog::Log(Format("ZUB...Flexion initialize ex:{0}", error.what()));
        m_InitCallBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

JavaObject FlexionPay::AndroidFlexionListener()
{
    const Ref<FlexionPay> self(this);
    const auto onMain = [self](auto work) {
        ThreadManager::RunInMainThread([self, work] {
            if (self) {
                work(*self);
            }
        });
    };
    JavaObject listener("com.k8z.sdkpay.flexion.FlexionListener");
    listener.Define("onInitCallBack", [onMain](int code, const std::string& message, const std::string& data) {
        PayLog::Log(Format("Native Init CallBack code: {0},message: {1},data: {2}", code, message, data));
        onMain([code, message, data](FlexionPay& proxy) {
            if (proxy.m_InitCallBack) {
                proxy.m_InitCallBack(code == 0 ? PayCode::IAS_SUCCESS : PayCode::IAS_ERROR_UNKNOWN_ERROR, message,
                                     data);
            }
        });
    });
    listener.Define(
        "onGetProductListCallBack", [onMain](int code, const std::string& message, const JavaObject& items) {
            PayLog::Log(Format("Native GetProductList CallBack code: {0},message: {1},itemList: {2}", code, message,
                               PayData(items).Text()));
            Json records = Json::Array();
            for (const JavaValue& item : JavaArrayList::Items(items)) {
                const auto product = item.As<JavaObject>();
                records.Add(Json::Object({{"product_id", product.Call<std::string>("getId")},
                                          {"formatted_price", product.Call<std::string>("getPrice")},
                                          {"price_country", product.Call<std::string>("getPriceCurrencyCode")}}));
            }
            PayLog::Log(Format("ZUB...Flexion onGetProductListCallBack success size: {0}", records.Size()));
            onMain([code, message, text = records.Dump()](FlexionPay& proxy) {
                if (proxy.m_ProductListCallBack) {
                    proxy.m_ProductListCallBack(code == 0 ? PayCode::IAS_SUCCESS : PayCode::IAS_ERROR_UNKNOWN_ERROR,
                                                message, text);
                }
            });
        });
    listener.Define("onBuyItemCallBack", [onMain](int code, const std::string& message, const JavaObject& purchase) {
        // The purchase object holds the store's token: only its order id is logged.
        PayLog::Log(Format("Native BuyItem CallBack code: {0},message: {1},purchase: {2}", code, message,
                           purchase ? purchase.Call<std::string>("getDeveloperPayload") : ""));
        if (code != 0) {
            onMain([code, message](FlexionPay& proxy) {
                if (proxy.m_BuyItemCallBack) {
                    proxy.m_BuyItemCallBack(code == 2 ? PayCode::IAS_ERROR_PAYMENT_IS_CANCEL
                                                      : PayCode::IAS_ERROR_UNKNOWN_ERROR,
                                            message, PayData::Empty());
                }
            });
            return;
        }
        const std::string token = purchase.Call<std::string>("getToken");
        PayLog::RememberSecret(token);
        const std::string record = Json::Object({{"product_id", purchase.Call<std::string>("getItemId")},
                                                 {"order_id", purchase.Call<std::string>("getDeveloperPayload")},
                                                 {"purchase_token", token},
                                                 {"signature", purchase.Call<std::string>("getSignature")},
                                                 {"receipt", purchase.Call<std::string>("toJson")}})
                                       .Dump();
        onMain([message, record, purchase](FlexionPay& proxy) {
            SDKPayV3::HandleVerifyOrder(record, Provider::FLEXION);
            if (proxy.m_BuyItemCallBack) {
                proxy.m_BuyItemCallBack(PayCode::IAS_SUCCESS, message, PayData(purchase));
            }
        });
    });
    return listener;
}

void FlexionPay::ProductList(const std::vector<std::string>& products, PayCallback callBack,
                             const PayData& /*extension*/)
{
    PayLog::Log("ZUB...Flexion ProductList");
    m_ProductListCallBack = std::move(callBack);
    try {
        Flexion().Call("getProductList", JavaArrayList::New(std::vector<JavaValue>(products.begin(), products.end())));
    } catch (const JavaException& error) {
        m_ProductListCallBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

void FlexionPay::Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
                     const PayData& /*extension*/)
{
    PayLog::Log("ZUB...Flexion BuyItem");
    m_BuyItemCallBack = std::move(callBack);
    PayLog::Log("flexion pid: " + info.ProductID);
    try {
        Flexion().Call("buyItem", info.ProductID, orderID);
    } catch (const JavaException& error) {
        m_BuyItemCallBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

void FlexionPay::ConsumeProduct(const std::string& /*productID*/, const std::string& /*orderID*/,
                                const PayData& extensions)
{
    PayLog::Log("ZUB...Flexion ConsumeProduct");
    if (!extensions.IsText()) {
        return;
    }
    const std::string token = CommonUtil::String2dict(extensions.Text(), Json()).Get("purchase_token").Text();
    if (token.size() > 1) {
        try {
            Flexion().Call("consumePurchase", token);
        } catch (const JavaException& error) {
            PayLog::Log(Format("ZUB...Flexion consumePurchase ex:{0}", error.what()));
        }
    }
}

std::string FlexionPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam)
{
    PayLog::Log("ZUB...Flexion CreatePayload");
    if (jsonParam.empty()) {
        return "";
    }
    const Json json = CommonUtil::String2dict(jsonParam, Json());
    const auto value = [&json](const char* key) { return json.Get(key).Text(); };
    PayLog::Log("Flexion CreatePayload env: " + m_FlexionEnv);
    return PayloadOf({{"client_order_id", value("order_id")},
                      {"for_user", info.AccountID},
                      {"server_id", info.ServerID},
                      {"product_id", value("product_id")},
                      {"signature", value("signature")},
                      {"receipt", value("receipt")},
                      {"env", m_FlexionEnv},
                      {"payment_channel", GetExtraParams()}});
}

std::string FlexionPay::GetExtraParams()
{
    try {
        return Flexion().Call<std::string>("getPaymentChannel");
    } catch (const JavaException&) {
        return "";
    }
}

} // namespace ZUB
