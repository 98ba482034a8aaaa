#include "sdk/pay/channels/PaypalPay.h"

#include "base/crypto/SecureRandom.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "engine/platform/Product.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

Ptr<PaypalPay>& TheInstance()
{
    static Ptr<PaypalPay> instance;
    return instance;
}

} // namespace

void PaypalPay::BootstrapInit()
{
    if (!TheInstance()) {
        TheInstance() = New<PaypalPay>();
    }
}

void PaypalPay::ReleaseInstance()
{
    TheInstance() = nullptr;
}

PaypalPay::PaypalPay() : SDKPayV3Proxy(Provider::PAYPAL)
{
    Register(this);
}

JavaObject PaypalPay::Bridge()
{
    if (!m_Bridge) {
        m_Bridge = Java::New(kJavaClass);
    }
    return m_Bridge;
}

void PaypalPay::Init(PayCallback callBack, const PayData& /*extension*/)
{
    const PayConfig config = PayConfig::sPayConfig().value_or(PayConfig());
    const std::string env = IsBlank(config.PayEnvironment) ? PayConfig::PayEnv::PaypalEnvLive : config.PayEnvironment;
    for (const auto& [value, message] : {std::pair{env, "Fail init paypal while env invalid."},
                                         std::pair{config.PaypalClientId, "Fail init paypal while clientId invalid."},
                                         std::pair{config.PaypalSecret, "Fail init paypal while secret invalid."}}) {
        if (IsBlank(value)) {
            PayLog::Log(message);
            callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, message, PayData::Empty());
            return;
        }
    }
    // What the game's callback throws is its own: it is logged, and the set-up goes on.
    const auto answer = [&callBack](PayCode code, const std::string& message) {
        try {
            callBack(code, message, PayData::Empty());
        } catch (const std::exception& error) {
            PayLog::Log(std::string("Exception do paypal init callback.e=") + error.what());
        }
    };
    m_PayPalEnv = env;
    m_ClientId = config.PaypalClientId;
    m_Secret = config.PaypalSecret;
    PayLog::RememberSecret(m_Secret);
    PayLog::Log("ZUB=>Paypal init.");
    try {
        PayLog::Log("ZUB=>Paypal init android platform.");
        const JavaObject activity = Java::CurrentActivity();
        JavaValue application;
        try {
            application = activity.Call<JavaObject>("getApplication");
        } catch (const JavaException&) {
            application = JavaValue();
        }
        const std::string settings = Json::Object({{"clientId", m_ClientId},
                                                   {"returnUrl", Product::Current().UrlScheme + "://" + kReturnHost},
                                                   {"secret", m_Secret},
                                                   {"environment", m_PayPalEnv},
                                                   {"currencyCode", "usd"},
                                                   {"userAction", "PAY_NOW"}})
                                         .Dump();
        const JavaObject bridge = Bridge();
        const bool succeed = bridge.Invoke("init", {application, JavaValue(settings)}).As<bool>();
        PayLog::Log(Format("ZUB=>Paypal init finish android platform.succeed={0}", succeed ? "True" : "False"));
        // A bridge that refused its set-up fails the init: answering success would report a failure as success.
        if (succeed) {
            answer(PayCode::IAS_SUCCESS, "Initial android paypal succeed.");
        } else {
            answer(PayCode::IAS_ERROR_UNKNOWN_ERROR, "Initial android paypal failed.");
        }
    } catch (const std::exception& error) {
        PayLog::Log(Format("ZUB=>Paypal init android platform  ex:{0}", error.what()));
        answer(PayCode::IAS_ERROR_UNKNOWN_ERROR, std::string(" Initial android paypal exception.") + error.what());
    }
    PayLog::Log("ZUB<=Paypal init");
}

void PaypalPay::ProductList(const std::vector<std::string>& /*products*/, PayCallback callBack,
                            const PayData& /*extension*/)
{
    PayLog::Log("ZUB=>Paypal To get productList");
    SDKPayV3::GetBuyList(
        SDKCore::ClientId(), Provider::PAYPAL,
        [callBack](bool success, const std::string& message, const std::string& data) {
            PayData list;
            if (success && !data.empty()) {
                const Json answer = CommonUtil::String2dict(data, Json());
                if (const Json* entries = answer.Find("buy_list")) {
                    list = entries->Dump();
                }
            }
            PayLog::Log(
                Format("ZUB=>Paypal Got productList.{0} {1} {2}", success ? "True" : "False", message, list.Text()));
            callBack(success ? PayCode::IAS_SUCCESS : PayCode::IAS_ERROR_UNKNOWN_ERROR, message, list);
        },
        "");
}

void PaypalPay::Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
                    const PayData& /*extension*/)
{
    JavaObject bridge;
    try {
        bridge = Bridge();
    } catch (const JavaException&) {
        bridge = JavaObject();
    }
    if (!bridge) {
        PayLog::Log("ZUB=>Paypal Fail buy item with android paypal while none initialed?");
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, "None initialed.", PayData());
        return;
    }
    const Json prepay = CommonUtil::String2dict(info.PrepayInfo, Json());
    const Json paypalOrder = prepay.IsObject() && prepay.Contains("id") ? Json(prepay.Get("id").Text()) : Json();
    PayLog::Log("ZUB=>Paypal start Buy Info:" + info.ToString() + " thirdOrderId=" + paypalOrder.Text());
    Json request = Json::Object({{"orderId", paypalOrder},
                                 {"sdkOrderId", orderID},
                                 {"clientId", m_ClientId},
                                 {"secret", m_Secret},
                                 {"debug", LogUtil::GetInternalLogEnable()},
                                 {"customRandomId", NewGuidDigits()},
                                 {"price", info.Price},
                                 {"priceCurrency", info.Currency},
                                 {"productName", info.ProductName},
                                 {"description", info.ProductID},
                                 {"quantity", info.Quantity}});
    Json logged = request;
    logged.Remove("clientId");
    logged.Remove("secret");
    PayLog::Log("ZUB=>Paypal to call native buy " + logged.Dump());
    JavaObject listener("com.k8z.sdkpay.paypal.PaypalPurchaseListener");
    listener.Define("OnFinish", [callBack](bool succeed, const std::string& errorInfo, const std::string& sent,
                                           const std::string& response) {
        PayLog::Log(Format("Native paypal callback.{0} {1}", succeed ? "True" : "False", errorInfo));
        if (!succeed) {
            const std::string message = "Fail buy item with paypal. " + errorInfo;
            PayLog::Log(message);
            ThreadManager::RunInMainThread(
                [callBack, message] { callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, message, PayData()); });
            return;
        }
        const Json original = CommonUtil::String2dict(sent, Json());
        const Json* orderId = original.Find("sdkOrderId");
        const Json* productName = original.Find("productName");
        const std::string record = Json::Object({{"order_id", orderId ? *orderId : Json()},
                                                 {"product_id", productName ? *productName : Json()}})
                                       .Dump();
        ThreadManager::RunInMainThread([callBack, record, errorInfo, response] {
            SDKPayV3::HandleVerifyOrder(record, Provider::PAYPAL);
            callBack(PayCode::IAS_SUCCESS, errorInfo, response);
        });
    });
    try {
        bridge.Call<bool>("buyItem", request.Dump(), listener);
    } catch (const JavaException& error) {
        PayLog::Log(Format("ZUB=>Paypal buyItem ex:{0}", error.what()));
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

std::string PaypalPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam)
{
    PayLog::Log("ZUB=>Paypal start create payload");
    if (jsonParam.empty()) {
        return "";
    }
    const Json json = CommonUtil::String2dict(jsonParam, Json());
    const auto value = [&json](const char* key) { return json.Get(key).Text(); };
    const std::string payload = PayloadOf({{"client_order_id", value("order_id")},
                                           {"for_user", info.AccountID},
                                           {"server_id", ""},
                                           {"transaction_id", value("transaction_id")},
                                           {"product_id", value("product_id")},
                                           {"receipt", value("receipt")},
                                           {"env", m_PayPalEnv}});
    PayLog::Log("Paypal CreatePayload " + CommonUtil::DecodeBase64(payload));
    return payload;
}

void PaypalPay::ConsumeProduct(const std::string& /*productID*/, const std::string& /*orderID*/,
                               const PayData& /*extensions*/)
{
    PayLog::Log("ZUB=>Paypal ConsumeProduct");
}

} // namespace ZUB
