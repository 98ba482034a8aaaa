#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <optional>
#include <string>

namespace ZUB {

/// One purchase as the game asks for it. Every field may be empty.
struct BuyItemInfo
{
    std::string ClientID;
    std::string AccountID;
    std::string ServerID;
    std::string Provider;
    /// The game's pay token, which the verification sends. It never reaches a log.
    std::string PayToken;
    std::string ProductID;
    std::string Quantity;
    std::string CPProduct;
    std::string CharacterID;
    std::string ExtensionInfo;
    std::string ShopProductKey;
    /// The create-order answer's "prepay_info".
    std::string PrepayInfo;
    std::string ProductName;
    std::string Currency;
    std::string Price;
    std::string UrlScheme;
    std::string CountryCode;

    /// The fields that the local order list keeps, as texts. Price, currency and product name are written in lower
    /// case, as the order lists of earlier versions hold them.
    static JsonObject DictFromBuyItemInfo(const BuyItemInfo& info);
    /// Reads a record back; both spellings of price, currency and product name count. A missing key is empty.
    static BuyItemInfo DictToBuyItemInfo(const Json& record);

    /// For the logs: the pay token is masked.
    std::string ToString() const;
};

/// The settings of the payment channels, which the game gives at start-up.
struct PayConfig
{
    struct PayEnv
    {
        static constexpr const char* FlexionEnvTest = "test";
        static constexpr const char* FlexionEnvLive = "live";
        static constexpr const char* PaypalEnvLive = "live";
        static constexpr const char* PaypalEnvSandbox = "sandbox";
        static constexpr const char* AliPayOnline = "online";
        static constexpr const char* AliPaySandbox = "sandbox";
        static constexpr const char* AggregateTest = "TEST";
        static constexpr const char* AggregateLive = "LIVE";
    };

    std::string PayEnvironment;
    std::string AliPayAppId;
    std::string AliPayPrivateKey;
    std::string PaypalClientId;
    std::string PaypalSecret;
    std::string WechatAppId;
    /// The web cashier's base addresses, scheme and host.
    std::string TestReturnUrl;
    std::string LiveReturnUrl;

    void SetPayEnv(std::string env) { PayEnvironment = std::move(env); }
    const std::string& GetPayEnv() const { return PayEnvironment; }
    bool IsLive() const { return PayEnvironment == PayEnv::AggregateLive; }
    const std::string& ReturnUrl() const { return IsLive() ? LiveReturnUrl : TestReturnUrl; }

    /// The credentials are masked.
    std::string ToString() const;

    /// The configuration of the purchase service; none until one is given.
    static std::optional<PayConfig>& sPayConfig();
};

} // namespace ZUB
