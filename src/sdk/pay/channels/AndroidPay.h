#pragma once

#include "sdk/pay/SDKPayV3Proxy.h"

#include <atomic>

namespace ZUB {

/// The store proxy of the channel that the app was built for ("android"): the Android side's channel SDK takes the
/// payment. Completed purchases of the "huaweihms" channel wait in a cache file until the pay service has them, and
/// are verified again at the next `Init`. The channel answers on its own threads; every answer moves to the main
/// thread first. Main thread.
class AndroidPay final : public SDKPayV3Proxy
{
public:
    static void BootstrapInit();
    /// Lets go of the instance, as the end of the process would.
    static void ReleaseInstance();
    static AndroidPay* Instance();

    AndroidPay();

    void Init(PayCallback callBack, const PayData& extension) override;
    void ProductList(const std::vector<std::string>& products, PayCallback callBack, const PayData& extension) override;
    void Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
             const PayData& extension) override;
    void ConsumeProduct(const std::string& productID, const std::string& orderID, const PayData& extensions) override;
    void VerifySuccess(const std::string& productID, const std::string& orderID, const PayData& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;
    std::string GetCurrentProvider() override { return Provider::ANDROID; }

    /// The amount of a price text, read with "." as the decimal separator whatever the device's format; 0 for a
    /// text that is no number.
    static double AmountOf(const std::string& price);

private:
    void OnForegroundChanged();
    void OnBackgroundChanged();

    bool m_IsInit = false;
    std::atomic<bool> m_IsEnterForegroundOnPurchaseUpdated = false;
};

} // namespace ZUB
