#pragma once

#include "sdk/pay/SDKPayV3Proxy.h"

namespace ZUB {

/// The store proxy of PayPal ("paypal"): the Java bridge runs the checkout with the merchant's credentials of the pay
/// configuration, which never reach a log; the product list is the pay service's buy list. Main thread.
class PaypalPay final : public SDKPayV3Proxy
{
public:
    static constexpr const char* kJavaClass = "com.k8z.sdkpay.paypal.Paypal";
    /// The host of the app's deep link to which the checkout returns; its scheme is the app's own.
    static constexpr const char* kReturnHost = "paypalpay";

    static void BootstrapInit();
    /// Lets go of the instance, as the end of the process would.
    static void ReleaseInstance();

    PaypalPay();

    void Init(PayCallback callBack, const PayData& extension) override;
    void ProductList(const std::vector<std::string>& products, PayCallback callBack, const PayData& extension) override;
    void Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
             const PayData& extension) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;
    void ConsumeProduct(const std::string& productID, const std::string& orderID, const PayData& extensions) override;

private:
    /// The bridge, made on first use and kept; throws JavaException where it cannot be made.
    JavaObject Bridge();

    std::string m_PayPalEnv;
    std::string m_ClientId;
    std::string m_Secret;
    JavaObject m_Bridge;
};

} // namespace ZUB
