#pragma once

#include "sdk/pay/SDKPayV3Proxy.h"

namespace ZUB {

/// The store proxy of the Flexion billing service ("flexion"), whose Java wrapper does the billing. Every answer of
/// one kind goes to the callback of the latest call of that kind, on the main thread. Main thread.
class FlexionPay final : public SDKPayV3Proxy
{
public:
    static constexpr const char* kJavaClass = "com.k8z.sdkpay.flexion.FlexionSDK";

    static void BootstrapInit();
    /// Lets go of the instance, as the end of the process would.
    static void ReleaseInstance();

    FlexionPay();

    void Init(PayCallback callBack, const PayData& extension) override;
    void ProductList(const std::vector<std::string>& products, PayCallback callBack, const PayData& extension) override;
    void Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
             const PayData& extension) override;
    void ConsumeProduct(const std::string& productID, const std::string& orderID, const PayData& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;
    std::string GetExtraParams() override;

private:
    /// The listener of the Java side's answers to the init, the product list and the purchase.
    JavaObject AndroidFlexionListener();

    std::string m_FlexionEnv = PayConfig::PayEnv::FlexionEnvLive;
    PayCallback m_InitCallBack;
    PayCallback m_ProductListCallBack;
    PayCallback m_BuyItemCallBack;
};

} // namespace ZUB
