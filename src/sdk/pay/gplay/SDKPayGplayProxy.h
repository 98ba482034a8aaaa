#pragma once

#include "core/frame/TimerManager.h"
#include "engine/java/JavaObject.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/pay/SDKPayV3Proxy.h"
#include "sdk/pay/gplay/GoogleBillingClient.h"

#include <optional>
#include <string>
#include <vector>

namespace ZUB {

/// The store proxy of the Play store ("gplay"). It drives the store's billing library through the Java bridge: one
/// billing client, connected on the first request that needs it and again when the service is lost, product
/// details, the purchase screen, purchase queries, consuming, and a local cache of paid purchases that the pay service
/// has not verified yet, which a heartbeat hands to verification every 15 seconds in the foreground.
///
/// The library answers on its own thread; each answer moves to the main thread before anything reads it, and every
/// request is answered once. Main thread.
class SDKPayGplayProxy final : public SDKPayV3Proxy
{
public:
    /// The preferences key of the order whose purchase screen was opened last.
    static constexpr const char* ZUB_PAY_ORDER = "ZUB_PAY_ORDER";
    static constexpr int heartBeatInterval = 15000;
    /// The library's response codes; the proxy tells apart OK, USER_CANCELED and SERVICE_DISCONNECTED.
    struct BillingResponseCode
    {
        static constexpr int SERVICE_TIMEOUT = -3;
        static constexpr int FEATURE_NOT_SUPPORTED = -2;
        static constexpr int SERVICE_DISCONNECTED = -1;
        static constexpr int OK = 0;
        static constexpr int USER_CANCELED = 1;
        static constexpr int SERVICE_UNAVAILABLE = 2;
        static constexpr int BILLING_UNAVAILABLE = 3;
        static constexpr int ITEM_UNAVAILABLE = 4;
        static constexpr int DEVELOPER_ERROR = 5;
        static constexpr int ERROR = 6;
        static constexpr int ITEM_ALREADY_OWNED = 7;
        static constexpr int ITEM_NOT_OWNED = 8;
    };
    /// The library's product types.
    struct SkuType
    {
        static constexpr const char* IN_APP = "inapp";
        static constexpr const char* SUBS = "subs";
    };

    static void BootstrapInit();
    /// Lets go of the instance, as the end of the process would.
    static void ReleaseInstance();
    /// Null before `BootstrapInit`.
    static SDKPayGplayProxy* Instance();

    SDKPayGplayProxy();

    void Init(PayCallback callBack, const PayData& extension) override;
    void ProductList(const std::vector<std::string>& products, PayCallback callBack, const PayData& extension) override;
    void ProductList(const ZubProductList& productList, PayListCallback callBack, const PayData& extension) override;
    void Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
             const PayData& extension) override;
    void ConsumeProduct(const std::string& productID, const std::string& orderID, const PayData& extensions) override;
    void VerifySuccess(const std::string& productID, const std::string& orderID, const PayData& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    /// Queries the store's purchases, as after a set-up or a return to the foreground.
    void QueryPurchaseAsync();
    /// Hands the cached purchases to verification once more.
    void HeartBeatCallback();

    /// Whether an answer reports a lost connection to the store's service.
    static bool IsServiceDisconnected(int code, const std::string& message);
    /// The purchase record of one of the library's purchase objects, without "goods_type".
    static PayFiles::Payment RecordOf(const JavaObject& purchase);

private:
    struct ProductListRequest
    {
        ZubProductList List;
        PayListCallback Callback;
        PayData Extension;

        /// Answers the request without a list.
        void NotifyProductListFinish(PayCode code, const std::string& message) const;
    };

    // Connection.
    JavaObject BillingClient();
    void StartSetup();
    void StartServiceConnection();
    void EndConnection();
    void OnBillingSetupFinished(int code, const std::string& message);
    void OnBillingServiceDisconnected();
    void ReplayWaiting();
    /// Answers every request that waits for the connection, product lists first.
    void FailWaiting(PayCode code, const std::string& format, int storeCode, const std::string& storeMessage);

    // Product lists.
    /// `isThrottled` is false for the proxy's own replays after a set-up, which no double tap can cause.
    void NativeGetProductList(const std::vector<std::string>& ids, bool retry, bool isThrottled = true);
    void OnClassicProducts(int code, const std::string& message, const JavaObject& details);
    void QueryBuyList(ProductListRequest request);
    void AnswerList(PayCode code, const std::string& message, const PayData& data);

    // Purchases.
    void NativeBuyItem(const BuyItemInfo& info, const std::string& orderID, bool retry, bool isThrottled = true);
    void OnPurchasesUpdated(int code, const std::string& message, const JavaObject& purchases, bool isLaunch);
    void AnswerBuy(PayCode code, const std::string& message, const PayData& data);
    void HandlePayResultSuccess(const JavaObject& purchases);
    void HandlePayResultFailure(const std::string& reason);
    void GplayVerifyOrder(const std::vector<PayFiles::Payment>& records);
    void NativeConsumePurchase(const std::string& goodsType, const std::string& acknowledged, const std::string& state,
                               const std::string& token);
    void InitHeartBeat();
    void OnForegroundChanged();
    void OnBackgroundChanged();

    JavaObject m_BillingClient;
    JavaObject m_StateListener;
    JavaObject m_PurchasesListener;
    JavaObject m_ConsumeListener;
    JavaObject m_AcknowledgeListener;
    GoogleBillingClient m_GoogleBillingClient;

    PayCallback m_ProductListCallback;
    std::vector<std::string> m_ProductListCache;
    bool m_IsInternalProductList = false;
    std::optional<ProductListRequest> m_ProductListRequest;
    PayCallback m_BuyItemCallback;
    std::optional<BuyItemInfo> m_BuyItemInfoCache;
    std::string m_OrderIdCache;
    bool m_IsInternalBuyItem = false;
    /// The library's product details of the last successful query; a launch needs the object of its product.
    JavaObject m_ProductDetailsList;
    PayEntries m_GlobalProductList;
    QEL::TimerHandler m_HeartBeatTimer;
    bool m_IsHeartBeatStarted = false;

    bool m_IsProductListSetup = false;
    bool m_IsBuyItemSetup = false;
    bool m_IsProductListDisconnectRetry = false;
    bool m_IsBuyItemDisconnectRetry = false;
    bool m_IsBillingClientReady = false;
    bool m_IsBuyItemRetry = false;
    bool m_IsEnterForegroundOnPurchaseUpdated = false;
    int m_ConnectRetryCount = 0;
};

} // namespace ZUB
