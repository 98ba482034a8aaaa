#pragma once

#include "sdk/pay/SDKPayV3Proxy.h"

namespace ZUB {

/// The web cashier, a page that offers several ways to pay and returns to the app through its URL scheme. The purchase
/// service creates the order, answers the game at once, and opens the page for it; the outcome reaches the game through
/// the game server. Main thread.
class AggregatePay final : public SDKPayV3Proxy
{
public:
    static void BootstrapInit();
    /// Lets go of the instance, as the end of the process would.
    static void ReleaseInstance();

    /// Ready at once: the cashier needs nothing of the device.
    void Init(PayCallback callBack, const PayData& extension) override;

    /// Opens the cashier for the order, in a later turn of the main thread.
    static void GotoBrowser(const BuyItemInfo& info, const std::string& orderId);
    /// The cashier's address for the order.
    static std::string CashierUrl(const BuyItemInfo& info, const std::string& orderId);
    /// The last buy list that the product list fetched for the cashier; it gives the fees.
    static void SetProductList(Json buyList);

    AggregatePay();
};

} // namespace ZUB
