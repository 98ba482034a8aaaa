#pragma once

#include "sdk/pay/BuyItemInfo.h"
#include "sdk/pay/PayCodes.h"
#include "sdk/pay/PayFiles.h"

#include <optional>
#include <string>

namespace ZUB {

/// The purchase service. It makes sure no earlier order of the device is left open, creates the order at the pay
/// service, hands it to the store proxy of its provider, and once the store took the money has the pay service
/// verify and honour it, retrying a bounded number of times; orders that fail in the store are cancelled. Main
/// thread; every callback comes on it, once.
///
///     SDKPayV3::Init(clientId, "gplay", characterId, [](PayCode code, auto& msg, auto&) { ... });
///     SDKPayV3::BuyItem(info, [](PayCode code, auto& msg, const PayData& data) { ... });
class SDKPayV3
{
public:
    using GeneralCallback = PayCallback;
    using BuyItemCallBack = PayCallback;
    using GetProductListCallBack = PayListCallback;
    using OnSkuDetailsQueryResponse = PayListCallback;

    static constexpr int VERIFY_ORDER_RETRY_MAX = 10;
    static constexpr const char* ORDER_CANCEL = "ORDER_CANCEL";
    static constexpr const char* ORDER_TIME = "ORDER_TIME";
    /// Orders older than this leave the local list.
    static constexpr int64_t kOrderDays = 3;

    static void Init(const std::string& clientID, const std::string& provider, const std::string& characterID,
                     GeneralCallback callback, const PayData& extension = {});
    /// Keeps the configuration, none too, for the channels that read it.
    static void Init(const std::string& clientID, const std::string& provider, const std::string& characterID,
                     GeneralCallback callback, std::optional<PayConfig> config, const PayData& extension = {});
    /// A null `info` is answered with 3.
    static void BuyItem(const BuyItemInfo* info, BuyItemCallBack callBack,
                        const std::optional<std::string>& extension = {});

    /// The buy list with the store's prices, in the store's order.
    static void GetProductList(const std::string& provider, GetProductListCallBack callBack,
                               const PayData& extension = {});
    /// The same over the parsed buy list, subscriptions too; answers in a later turn of the main thread.
    static void GetProductsList(const std::string& provider, OnSkuDetailsQueryResponse callBack,
                                const PayData& extension = {});
    static void GetAllProductList(const std::string& provider, GetProductListCallBack callBack,
                                  const PayData& extension = {});

    // For the store proxies.
    /// Starts a verification chain of a completed purchase: `data` holds "order_id" and "product_id".
    static void HandleVerifyOrder(const std::string& data, const std::string& provider);
    static void HandleCancelOrder(const std::string& orderID, const std::string& reason,
                                  CancelOrderCallBack callBack = {});
    static void SendPayLog(PayCode error, const std::string& platform, const std::string& orderId,
                           const PayData& thirdData);
    static bool SaveCompletePayment(const std::string& path, const PayFiles::Payment& payment);
    static void DeleteCompletePayment(const std::string& path, const PayFiles::Payment& payment);
    static void QueryCacheCompletePaymentAndVerifyOrder(const std::string& path, const std::string& provider);

    // The pay service's routes. Each answers once, with the body as text.
    static void GetBuyList(const std::string& clientID, const std::string& provider, SDKPayV3CallBack callBack,
                           const std::string& userID);
    static void QueryNotVerifyOrder(const std::string& clientID, const std::string& accountID,
                                    const std::string& serverID, const std::string& provider,
                                    SDKPayV3CallBack callBack);
    static void GetServerInfo(SDKPayV3CallBack callBack);
    static void GetServerStatus(SDKPayV3CallBack callBack);
    /// `info` names the provider that takes the money.
    static void CreateOrder(const BuyItemInfo& info, const std::string& env, SDKPayV3CallBack callBack);
    static void CancelOrder(const std::string& orderID, SDKPayV3CallBack callBack, const std::string& reason);
    static void VerifyOrder(const BuyItemInfo& record, const std::string& provider, const std::string& payload,
                            SDKPayV3CallBack callBack);
    static void HonourExtWithOrderId(const std::string& provider, const std::string& orderId,
                                     const std::string& iapInfo, SDKPayV3CallBack callBack);
    static void ExceptionUpload(const std::string& provider, const std::string& exceptionPayload,
                                SDKPayV3CallBack callBack);
    static void RequestLog(JsonObject parameters);

    static std::string CreateChannelExtInfo(const std::string& provider, const std::string& urlScheme,
                                            const std::string& countryCode);
    static std::string CreateIapInfo(const std::string& jsonParam);
    /// The provider that takes the money: the channel's for "android".
    static std::string RealProvider(const std::string& provider);

    // The local order list.
    /// None when the file does not read.
    static std::optional<JsonObject> GetOrderDict();
    static void SaveOrderDict(const JsonObject& orders);
    static std::optional<Json> GetOrderInfoFromList(const std::string& orderId);
    static void AddOrder(const std::string& orderId, const BuyItemInfo* info);
    /// Marks the order handled.
    static void DeleteOrder(const std::string& orderId);
    static void RemoveExpiredOrder(JsonObject& orders, int64_t days);

    static const std::string& ClientID();
    static const std::string& CharacterID();

    /// Forgets the purchases under way, as a new process would.
    static void Reset();
};

} // namespace ZUB
