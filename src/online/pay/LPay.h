#pragma once

#include "base/object/Callback.h"
#include "core/singleton/Singleton.h"
#include "sdk/pay/PayCodes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QEL {

class ISDKInfoProvider;

/// The game's bridge to the SDK's purchase service for the Play store: it starts the service once the player is
/// logged in, fetches the product list, answers product look-ups, and runs purchases with the game's order data.
/// Main thread only; `GenerateBuyUserData` may be set from any thread.
///
///     LPay::I().BuyItem("monthly", "q7.pearls.chest", [](bool bought) { ... });
class LPay final : public Singleton<LPay>
{
public:
    static constexpr const char* Provider = "gplay";

    class IProductItem
    {
    public:
        virtual ~IProductItem() = default;
        virtual float GetPrice() const = 0;
        virtual std::string GetFormattedPrice() const = 0;
        virtual std::string GetCurrency() const = 0;
    };

    /// One product of the buy list, with the store's price.
    struct GooglePlayProductItem final : IProductItem
    {
        std::string channel;
        std::string productID;
        std::string formattedPrice;
        std::string cpProduct;
        std::string name;
        float price = 0;
        std::string currency;
        int32_t quantity = 0;
        std::string category;
        int32_t timesList = 0;
        std::string openTime;
        std::string closeTime;
        std::string r1;
        std::string r2;
        std::string r3;
        std::string r4;
        std::string r5;

        float GetPrice() const override { return price; }
        std::string GetFormattedPrice() const override { return formattedPrice; }
        std::string GetCurrency() const override { return currency; }

        /// Throws FormatError for an entry without one of the keys, or with a value that does not read.
        static GooglePlayProductItem FromEntry(const Json& entry);
    };

    /// The game's extension data of an order, by product key.
    using UserDataSource = Callback<std::string(const std::string&)>;

    void Init(ISDKInfoProvider& provider);
    /// Starts the purchase service, once a process.
    void DoInitSDK();
    void FetchProductList(Action<bool> callback = {});
    /// False before a list was read whole.
    bool TryGetProductItem(const std::string& productID, const IProductItem*& item) const;
    /// True when the purchase, or the fetch that it waits for, was started; the callback then tells whether it was
    /// bought, once.
    bool BuyItem(const std::string& productKey, const std::string& productID, Action<bool> callback);
    static std::optional<std::string> GetExtension(const std::string& provider);

    void SetGenerateBuyUserData(UserDataSource source);

    ZUB::PayCode SDKInitResult() const { return m_SDKInitResult; }
    bool IsFetchingProductList() const { return m_IsFetchingProductList; }
    bool ProductListFetched() const { return m_ProductListFetched; }
    /// Puts the glue back to that of a new process.
    void Reset();

private:
    void DoBuyItem(const std::string& productKey, const std::string& productID, Action<bool> callback);
    bool IsInnerCharge() const;

    bool m_SDKInitCalled = false;
    ZUB::PayCode m_SDKInitResult = ZUB::PayCode::IAS_SUCCESS;
    bool m_ProductListFetched = false;
    bool m_IsFetchingProductList = false;
    std::vector<GooglePlayProductItem> m_ProductItems;
    ISDKInfoProvider* m_SDKInfoProvider = nullptr;
    std::atomic<std::shared_ptr<UserDataSource>> m_GenerateBuyUserData;
};

/// Price formats by currency code.
class CurrencyFormatter
{
public:
    /// An exact look-up of a lower-case code; the format has {0} for the amount.
    static bool TryGetCurrencyFormatter(const std::string& currencyCode, std::string& formatter);
};

} // namespace QEL
