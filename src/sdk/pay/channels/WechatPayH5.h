#pragma once

#include "sdk/pay/SDKPayV3Proxy.h"

namespace ZUB {

/// The store proxy of WeChat's web checkout ("weixinh5"). After the checkout the pay service is asked for the order's
/// trade state, up to five times, 1 to 4 seconds apart; success hands the order to verification and every other end
/// cancels it. Main thread; the polls run on the frame loop.
class WechatPayH5 final : public SDKPayV3Proxy
{
public:
    static constexpr const char* kJavaClass = "com.k8z.sdkpay.wechat.h5.WechatSDKH5";
    /// The origin of the maker's payment web site, which the checkout wants as its referrer.
    static constexpr const char* kReferer = "https://pay.q7game.example";
    static constexpr int kMostFetches = 5;

    static void BootstrapInit();
    /// Lets go of the instance, as the end of the process would.
    static void ReleaseInstance();

    WechatPayH5();

    void Init(PayCallback callBack, const PayData& extension) override;
    void ProductList(const std::vector<std::string>& products, PayCallback callBack, const PayData& extension) override;
    void Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
             const PayData& extension) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    /// Asks the pay service for the WeChat trade state of an order.
    static bool FetchWechatOrderStatus(const std::string& orderId, SDKPayV3CallBack callBack);
    /// The SDK's code of a checkout code.
    static PayCode ConvertCode(int code);

private:
    JavaObject m_JavaObject;
    bool m_IsWrapped = false;
};

} // namespace ZUB
