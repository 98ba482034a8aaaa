#pragma once

#include "base/object/Object.h"
#include "sdk/pay/BuyItemInfo.h"
#include "sdk/pay/PayCodes.h"
#include "sdk/pay/ZubProductList.h"

#include <string>
#include <vector>

namespace ZUB {

/// A payment channel as the purchase service sees it: a store, a channel's SDK or a web cashier. Each concrete
/// proxy is made once, by its `BootstrapInit`, and registers itself under its provider's name. The purchase service
/// calls it on the main thread, and it answers there: what a store reports on another thread is moved first.
///
/// Every `callBack` is answered once at most; the base operations answer nothing.
class SDKPayV3Proxy : public Object
{
public:
    struct Provider
    {
        static constexpr const char* IOS = "ios";
        static constexpr const char* GOOGLE_PAY = "gplay";
        static constexpr const char* PAYPAL = "paypal";
        static constexpr const char* ALIPAY = "alipayv2";
        static constexpr const char* FLEXION = "flexion";
        static constexpr const char* WECHAT = "weixin";
        static constexpr const char* HMS = "huaweihms";
        static constexpr const char* WECHAT_H5 = "weixinh5";
        static constexpr const char* ANDROID = "android";
        static constexpr const char* XIAO_MI = "xiaomi";
        static constexpr const char* OPPO = "oppo";
        static constexpr const char* NINE_GAME = "ninegame";
        static constexpr const char* AGGREGATE = "aggregate";
    };

    /// The package of the channels' payment classes on the Java side.
    static constexpr const char* PayPrefixPackageName = "com.k8z.sdkpay.";

    /// The proxy of that name, compared exactly; null for none.
    static SDKPayV3Proxy* P(const std::string& mode);

    const std::string& Mode() const { return m_Mode; }
    /// Empties the registry; the proxies' own `ReleaseInstance` lets them go.
    static void ClearRegistry();

    virtual void Init(PayCallback callBack, const PayData& extension);
    /// The store's details of these products, as a JSON array of objects with "product_id" and the prices.
    virtual void ProductList(const std::vector<std::string>& products, PayCallback callBack, const PayData& extension);
    /// The same for a buy list: by default through the form above, for the in-app products.
    virtual void ProductList(const ZubProductList& productList, PayListCallback callBack, const PayData& extension);
    /// `orderID` is the pay service's. 0 when the store took the money, 2 when the player cancelled.
    virtual void Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
                     const PayData& extension);
    virtual void ConsumeProduct(const std::string& productID, const std::string& orderID, const PayData& extensions);
    /// The pay service took the purchase: the proxy settles its side.
    virtual void VerifySuccess(const std::string& productID, const std::string& orderID, const PayData& extensions);
    virtual std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam);
    virtual std::string GetExtraParams();
    virtual std::string GetCurrentProvider();

protected:
    explicit SDKPayV3Proxy(std::string mode);
    /// Refused, with an error, when the name is taken.
    static void Register(SDKPayV3Proxy* proxy);

private:
    const std::string m_Mode;
};

/// The verification payload of the channels: the Base64 of "name=value" pairs joined by "&".
std::string PayloadOf(const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace ZUB
