#include "sdk/pay/gplay/SDKPayGplayProxy.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/android/JavaArrayList.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/pay/PayLog.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

namespace ZUB {
namespace {

Ptr<SDKPayGplayProxy>& TheInstance()
{
    static Ptr<SDKPayGplayProxy> instance;
    return instance;
}

std::string ClassName(const std::string& name)
{
    return DesktopPlayStore::kPackage + name;
}

/// Reconnects after a lost service stop after this many in a run.
constexpr int kMostReconnects = 2 * GlobalUtil::GOOGLE_SERVICE_CONNECT_RETRY_MAX;

} // namespace

void SDKPayGplayProxy::BootstrapInit()
{
    if (!TheInstance()) {
        TheInstance() = New<SDKPayGplayProxy>();
    }
}

void SDKPayGplayProxy::ReleaseInstance()
{
    TheInstance() = nullptr;
}

SDKPayGplayProxy* SDKPayGplayProxy::Instance()
{
    return TheInstance().Get();
}

SDKPayGplayProxy::SDKPayGplayProxy() : SDKPayV3Proxy(Provider::GOOGLE_PAY)
{
    Register(this);
    // The library calls these on its own thread; all that they do happens on the main thread.
    const Ref<SDKPayGplayProxy> self(this);
    const auto onMain = [self](auto work) {
        ThreadManager::RunInMainThread([self, work] {
            if (self) {
                work(*self);
            }
        });
    };
    m_StateListener = JavaObject(ClassName("BillingClientStateListener"));
    m_StateListener.Define("onBillingSetupFinished", [onMain](const JavaObject& result) {
        const auto code = result.Call<int>("getResponseCode");
        const auto message = result.Call<std::string>("getDebugMessage");
        onMain([code, message](SDKPayGplayProxy& proxy) { proxy.OnBillingSetupFinished(code, message); });
    });
    m_StateListener.Define("onBillingServiceDisconnected",
                           [onMain] { onMain([](SDKPayGplayProxy& proxy) { proxy.OnBillingServiceDisconnected(); }); });
    m_PurchasesListener = JavaObject(ClassName("PurchasesUpdatedListener"));
    m_PurchasesListener.Define("onPurchasesUpdated", [onMain](const JavaObject& result, const JavaObject& purchases) {
        const auto code = result.Call<int>("getResponseCode");
        const auto message = result.Call<std::string>("getDebugMessage");
        onMain([code, message, purchases](SDKPayGplayProxy& proxy) {
            proxy.OnPurchasesUpdated(code, message, purchases, true);
        });
    });
    m_ConsumeListener = JavaObject(ClassName("ConsumeResponseListener"));
    m_ConsumeListener.Define("onConsumeResponse", [](const JavaObject& result, const std::string& /*token*/) {
        if (!result) {
            PayLog::Log("ZUB<=GPay onConsumeResponse billingResult is null");
            return;
        }
        const auto code = result.Call<int>("getResponseCode");
        const auto message = result.Call<std::string>("getDebugMessage");
        PayLog::Log(Format("ZUB=>GPay onConsumeResponse responseCode={0}, debugMessage={1}", code, message));
        if (code != BillingResponseCode::OK) {
            ThreadManager::RunInMainThread([code, message] {
                PayLog::Event(LogAction::CN_CHANNEL_CONSUME, ToString(code), message, Provider::GOOGLE_PAY);
            });
        }
    });
    m_AcknowledgeListener = JavaObject(ClassName("AcknowledgePurchaseResponseListener"));
    m_AcknowledgeListener.Define("onAcknowledgePurchaseResponse", [](const JavaObject& result) {
        if (!result) {
            PayLog::Log("ZUB<=GPay onAcknowledgePurchaseResponse billingResult is null");
            return;
        }
        const auto code = result.Call<int>("getResponseCode");
        const auto message = result.Call<std::string>("getDebugMessage");
        PayLog::Log(
            Format("ZUB=>GPay onAcknowledgePurchaseResponse responseCode={0}, debugMessage={1}", code, message));
        if (code != BillingResponseCode::OK) {
            ThreadManager::RunInMainThread([code, message] {
                PayLog::Event(LogAction::CN_CHANNEL_ACKNOWLEDGE, ToString(code), message, Provider::GOOGLE_PAY);
            });
        }
    });
    V3SDKManager& hub = V3SDKManager::Instance();
    hub.RegisterEvent(
        V3EventType::OnApplicationEnterBackground,
        [self](const EventArgs&) {
            ThreadManager::RunInMainThread([self] {
                if (self) {
                    self->OnBackgroundChanged();
                }
            });
        },
        this);
    hub.RegisterEvent(
        V3EventType::OnApplicationEnterForeground,
        [self](const EventArgs&) {
            ThreadManager::RunInMainThread([self] {
                if (self) {
                    self->OnForegroundChanged();
                }
            });
        },
        this);
}

void SDKPayGplayProxy::Init(PayCallback callBack, const PayData& /*extension*/)
{
    PayLog::Log("ZUB=>GPay init");
    callBack(PayCode::IAS_SUCCESS, "Gplay pay init invoked", PayData::Empty());
    PayLog::Log("ZUB<=GPay init");
}

JavaObject SDKPayGplayProxy::BillingClient()
{
    if (m_BillingClient) {
        return m_BillingClient;
    }
    try {
        const JavaObject builder =
            Java::Class(ClassName("BillingClient")).Call<JavaObject>("newBuilder", Java::CurrentActivity());
        builder.Call("setListener", m_PurchasesListener);
        builder.Call("enablePendingPurchases");
        m_BillingClient = builder.Call<JavaObject>("build");
    } catch (const JavaException& error) {
        PayLog::Log(Format("ZUB=>GPay mBillingClient ex:{0}", error.what()));
    }
    return m_BillingClient;
}

void SDKPayGplayProxy::StartSetup()
{
    if (!BillingClient()) {
        // The waiting requests are answered too: without a billing client no set-up answer would ever come for them.
        LogError("startSetup error! mBillingClient = null");
        FailWaiting(PayCode::IAS_ERROR_GOOGLE_SDK_ERROR, "{2}, Google responseCode:{0}, debugMessage:{1}", -1,
                    "startSetup error! mBillingClient = null");
        return;
    }
    m_IsProductListDisconnectRetry = false;
    m_IsBuyItemDisconnectRetry = false;
    StartServiceConnection();
}

void SDKPayGplayProxy::StartServiceConnection()
{
    try {
        m_BillingClient.Call("startConnection", m_StateListener);
    } catch (const JavaException& error) {
        PayLog::Log(Format("ZUB=>GPay startConnection ex:{0}", error.what()));
    }
}

void SDKPayGplayProxy::EndConnection()
{
    if (!m_IsBillingClientReady) {
        return;
    }
    try {
        m_BillingClient.Call("endConnection");
        m_IsBillingClientReady = false;
    } catch (const JavaException& error) {
        PayLog::Log(Format("ZUB=>GPay endConnection ex:{0}", error.what()));
    }
}

void SDKPayGplayProxy::OnBillingSetupFinished(int code, const std::string& message)
{
    if (code != BillingResponseCode::OK) {
        PayLog::Log(Format("ZUB=>GPay onBillingSetupFinished failed, Google responseCode:{0}, debugMessage:{1}", code,
                           message));
        const bool wasWaiting =
            m_IsProductListSetup || m_IsBuyItemSetup || m_IsProductListDisconnectRetry || m_IsBuyItemDisconnectRetry;
        if (wasWaiting) {
            FailWaiting(PayCode::IAS_ERROR_GOOGLE_SDK_ERROR, "", code, message);
        } else if (!CommonUtil::IsApiInvokedTooQuick("GP_onBillingSetupFinished_Failed", 200)) {
            PayLog::Event(
                LogAction::CN_CHANNEL_PAY_INIT, PayCode::IAS_ERROR_GOOGLE_SDK_ERROR,
                Format("onBillingSetupFinished failed, Google responseCode:{0}, debugMessage:{1}", code, message),
                Provider::GOOGLE_PAY);
        }
        return;
    }
    m_IsBillingClientReady = true;
    PayLog::Log("ZUB=>GPay onBillingSetupFinished success");
    bool isSupported = false;
    try {
        isSupported = m_BillingClient.Call<JavaObject>("isFeatureSupported", DesktopPlayStore::kFeature)
                          .Call<int>("getResponseCode") == BillingResponseCode::OK;
    } catch (const JavaException&) {
        isSupported = false;
    }
    if (!isSupported) {
        const std::string text = "product details are not supported by Play Store on the current device";
        PayLog::Log(text);
        // Every waiting request hears of it: one left waiting would never be answered.
        FailWaiting(PayCode::GPLAY_STORE_NOT_SUPPORT, text, code, message);
        return;
    }
    QueryPurchaseAsync();
    InitHeartBeat();
    ReplayWaiting();
}

// Every kind of request that waits is replayed, not only the first: one left behind another would wait for a set-up
// that has already come and never be answered.
void SDKPayGplayProxy::ReplayWaiting()
{
    if (std::exchange(m_IsProductListSetup, false)) {
        if (!m_ProductListCache.empty() && m_ProductListCallback) {
            PayLog::Log("To query gp play product list after isGetProductListSetup.");
            NativeGetProductList(m_ProductListCache, false, false);
        }
        if (m_ProductListRequest) {
            ProductListRequest request = std::move(*m_ProductListRequest);
            m_ProductListRequest.reset();
            ProductList(request.List, request.Callback, request.Extension);
        }
    }
    if (std::exchange(m_IsProductListDisconnectRetry, false) && m_ProductListCallback) {
        PayLog::Log("To query gp play product list after isGetProductListDisconnectRetry.");
        NativeGetProductList(m_ProductListCache, true, false);
    }
    if (std::exchange(m_IsBuyItemSetup, false) && m_BuyItemInfoCache && !IsBlank(m_OrderIdCache)) {
        NativeBuyItem(*m_BuyItemInfoCache, m_OrderIdCache, false, false);
    }
    if (std::exchange(m_IsBuyItemDisconnectRetry, false) && m_BuyItemInfoCache && !IsBlank(m_OrderIdCache)) {
        NativeBuyItem(*m_BuyItemInfoCache, m_OrderIdCache, true, false);
    }
}

void SDKPayGplayProxy::FailWaiting(PayCode code, const std::string& format, int storeCode,
                                   const std::string& storeMessage)
{
    const auto text = [&](const char* pattern) {
        return Format(format.empty() ? pattern : format, storeCode, storeMessage, "A Google request");
    };
    const bool listSetup = std::exchange(m_IsProductListSetup, false);
    const bool listRetry = std::exchange(m_IsProductListDisconnectRetry, false);
    if (listSetup || listRetry) {
        const std::string message =
            text(listSetup ? "Get Google product list has setup error, Google responseCode:{0}, debugMessage:{1}"
                           : "Retry Google product list has setup error, Google responseCode:{0}, debugMessage:{1}");
        AnswerList(code, message, PayData::Empty());
        if (m_ProductListRequest) {
            const ProductListRequest request = std::move(*m_ProductListRequest);
            m_ProductListRequest.reset();
            request.NotifyProductListFinish(code, message);
        }
    }
    const bool buySetup = std::exchange(m_IsBuyItemSetup, false);
    const bool buyRetry = std::exchange(m_IsBuyItemDisconnectRetry, false);
    if (buySetup || buyRetry) {
        AnswerBuy(code,
                  text(buySetup ? "Do Google purchase has setup error, Google responseCode:{0}, debugMessage:{1}"
                                : "Retry Google purchase has setup error, Google responseCode:{0}, debugMessage:{1}"),
                  PayData::Empty());
    }
}

void SDKPayGplayProxy::ProductListRequest::NotifyProductListFinish(PayCode code, const std::string& message) const
{
    if (Callback) {
        Callback(code, message, std::nullopt);
    }
}

void SDKPayGplayProxy::OnBillingServiceDisconnected()
{
    PayLog::Log("ZUB=>GPay BillingServiceDisconnected");
    if (m_ConnectRetryCount >= kMostReconnects ||
        CommonUtil::IsApiInvokedTooQuick("GP_onBillingServiceDisconnected", 300)) {
        return;
    }
    EndConnection();
    ++m_ConnectRetryCount;
    StartServiceConnection();
}

bool SDKPayGplayProxy::IsServiceDisconnected(int code, const std::string& message)
{
    const std::string text = ToLower(Trim(message));
    return code == BillingResponseCode::SERVICE_DISCONNECTED ||
           (!IsBlank(text) && Contains(text, ToLower(Trim(GlobalUtil::sGoogleServiceDisconnected))));
}

void SDKPayGplayProxy::AnswerList(PayCode code, const std::string& message, const PayData& data)
{
    const PayCallback callback = std::exchange(m_ProductListCallback, nullptr);
    if (callback) {
        callback(code, message, data);
    }
}

void SDKPayGplayProxy::ProductList(const std::vector<std::string>& products, PayCallback callBack,
                                   const PayData& /*extension*/)
{
    m_ProductListRequest.reset();
    PayLog::Log("ZUB=>GPay ProductList");
    if (m_ProductListCallback) {
        AnswerList(PayCode::IAS_IN_PROGRESS, "a later product list request replaced this one", PayData::Empty());
    }
    m_ProductListCallback = std::move(callBack);
    m_ProductListCache = products;
    if (m_IsBillingClientReady) {
        m_IsProductListSetup = false;
        NativeGetProductList(products, false);
    } else {
        m_IsProductListSetup = true;
        StartSetup();
    }
}

void SDKPayGplayProxy::NativeGetProductList(const std::vector<std::string>& ids, bool retry, bool isThrottled)
{
    PayLog::Log("ZUB=>GPay NativeGetProductList.");
    if (isThrottled && CommonUtil::IsApiInvokedTooQuick("GP_NativeGetProductList", 200)) {
        AnswerList(PayCode::IAS_IN_PROGRESS, GlobalUtil::sApiRequestInProgress, PayData::Empty());
        return;
    }
    m_IsInternalProductList = retry;
    try {
        const JavaObject products = JavaArrayList::New();
        for (const std::string& id : ids) {
            const JavaObject builder =
                Java::Class(ClassName("QueryProductDetailsParams$Product")).Call<JavaObject>("newBuilder");
            builder.Call("setProductId", id);
            builder.Call("setProductType", std::string(SkuType::IN_APP));
            products.Call<bool>("add", builder.Call<JavaObject>("build"));
        }
        const JavaObject params = Java::Class(ClassName("QueryProductDetailsParams")).Call<JavaObject>("newBuilder");
        params.Call("setProductList", products);
        const Ref<SDKPayGplayProxy> self(this);
        const JavaObject listener =
            JavaObject(ClassName("SDKPayGplayProxy$ProductDetailsResponseListener"))
                .Define("onProductDetailsResponse", [self](const JavaObject& result, const JavaObject& list) {
                    const auto code = result.Call<int>("getResponseCode");
                    const auto message = result.Call<std::string>("getDebugMessage");
                    ThreadManager::RunInMainThread([self, code, message, list] {
                        if (self) {
                            self->OnClassicProducts(code, message, list);
                        }
                    });
                });
        BillingClient().Call("queryProductDetailsAsync", params.Call<JavaObject>("build"), listener);
        PayLog::Log("ZUB<=GPay NativeGetProductList.");
    } catch (const std::exception& error) {
        PayLog::Log(Format("ZUB<=GPay NativeGetProductList ex:{0}", error.what()));
        AnswerList(PayCode::IAS_ERROR_UNKNOWN_ERROR, std::string("Get Google product list error : ") + error.what(),
                   PayData::Empty());
    }
}

void SDKPayGplayProxy::OnClassicProducts(int code, const std::string& message, const JavaObject& details)
{
    PayLog::Log(Format("ZUB=>GPay onProductDetailsResponse, Google responseCode:{0}, debugMessage:{1}", code, message));
    try {
        if (code == BillingResponseCode::OK) {
            Json records = Json::Array();
            const std::vector<JavaValue> items = JavaArrayList::Items(details);
            PayLog::Log(Format("ZUB=>GPay onSkuDetailsResponse success size:{0}", items.size()));
            for (const JavaValue& item : items) {
                const auto product = item.As<JavaObject>();
                const std::string id = product.Call<std::string>("getProductId");
                Json price;
                Json currency;
                if (const auto offer = product.Call<JavaObject>("getOneTimePurchaseOfferDetails")) {
                    price = offer.Call<std::string>("getFormattedPrice");
                    currency = offer.Call<std::string>("getPriceCurrencyCode");
                }
                PayLog::Log(Format("ZUB=>GPay onProductDetailsResponse success product_id:{0},formatted_price:{1} "
                                   ",introductoryPrice:{2}",
                                   id, price.Text(), price.Text()));
                records.Add(Json::Object({{"product_id", id},
                                          {"formatted_price", price},
                                          {"price_country", currency},
                                          {"discount_price", price}}));
            }
            m_IsProductListDisconnectRetry = false;
            m_ProductDetailsList = details;
            PayLog::Log("ZUB=>GPay onProductDetailsResponse success...invoke callback");
            m_IsBillingClientReady = true;
            AnswerList(PayCode::IAS_SUCCESS, "Get Google product list success", records.Dump());
        } else if (IsServiceDisconnected(code, message)) {
            m_IsBillingClientReady = false;
            if (m_IsInternalProductList) {
                m_IsProductListDisconnectRetry = false;
                AnswerList(PayCode::IAS_ERROR_GOOGLE_SDK_ERROR,
                           Format("Retry Google product list still failed, Google responseCode:{0}, debugMessage:{1}",
                                  code, message),
                           PayData::Empty());
            } else {
                m_IsProductListDisconnectRetry = true;
                StartServiceConnection();
            }
        } else if (code == BillingResponseCode::USER_CANCELED) {
            AnswerList(
                PayCode::IAS_ERROR_PAYMENT_IS_CANCEL,
                Format("Get Google product list cancel, Google responseCode:{0}, debugMessage:{1}", code, message),
                PayData::Empty());
        } else {
            AnswerList(
                PayCode::IAS_ERROR_GOOGLE_SDK_ERROR,
                Format("Get Google product list error, Google responseCode:{0}, debugMessage:{1}", code, message),
                PayData::Empty());
        }
    } catch (const std::exception& error) {
        PayLog::Log(Format("ZUB=>GPay onProductDetailsResponse ex:{0}", error.what()));
        AnswerList(PayCode::IAS_ERROR_UNKNOWN_ERROR, std::string("onProductDetailsResponse error : ") + error.what(),
                   PayData::Empty());
    }
}

void SDKPayGplayProxy::ProductList(const ZubProductList& productList, PayListCallback callBack,
                                   const PayData& extension)
{
    m_ProductListRequest.reset();
    PayLog::Log("ZUB=>GPay get product list start.");
    if (!m_IsBillingClientReady) {
        m_ProductListRequest = ProductListRequest{productList, std::move(callBack), extension};
        PayLog::Log("ZUB=>GPay to start setup  for get productList.");
        m_IsProductListSetup = true;
        StartSetup();
        return;
    }
    m_IsProductListSetup = false;
    QueryBuyList({productList, std::move(callBack), extension});
}

void SDKPayGplayProxy::QueryBuyList(ProductListRequest request)
{
    const JavaObject collector = JavaArrayList::New();
    const Ref<SDKPayGplayProxy> self(this);
    const PayListCallback callback = request.Callback;
    m_GoogleBillingClient.QuerySkuDetailsAsync(
        &request.List,
        [self, collector, callback](PayCode code, const std::string& message, const std::optional<PayEntries>& list) {
            if (self) {
                if (code == PayCode::IAS_SUCCESS) {
                    self->m_ProductDetailsList = collector;
                }
                self->m_GlobalProductList = list.value_or(PayEntries());
            }
            callback(code, message, list);
        },
        BillingClient(), collector);
}

} // namespace ZUB
