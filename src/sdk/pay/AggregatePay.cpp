/*
 * Builds the address of the web cashier for an order and opens it in the browser. GotoBrowser
 * queues the work on the main thread, where CashierUrl gathers the order's data, the pay
 * configuration, the app's data and the character's token into one query string. The fee comes
 * from the product list that SetProductList stored, if it has one for the product. That list and
 * the single instance are static state, which ReleaseInstance clears.
 */
#include "sdk/pay/AggregatePay.h"

#include "base/text/Strings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Links.h"
#include "sdk/device/Foundation.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/pay/PayLog.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

namespace ZUB {
namespace {

Ptr<AggregatePay>& Instance()
{
    static Ptr<AggregatePay> instance;
    return instance;
}

// Kept outside the instance because the static methods use it: SetProductList replaces it as a
// whole and Fee reads it. It starts as an empty array, so Fee can walk it before a list has been
// set.
Json& CashierProducts()
{
    static Json list = Json::Array();
    return list;
}

/// Values of the cashier's own alphabet stay as they are; anything else is encoded.
std::string Value(const std::string& text)
{
    // "12:30" passes unchanged, since the colon is in the alphabet; one character outside it, such
    // as a space, sends the whole text through the encoder.
    const bool isPlain = std::ranges::all_of(text, [](char c) {
        return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
    });
    return isPlain ? text : CommonUtil::UrlEncode(text);
}

std::string Language()
{
    switch (Device::Profile().Language) {
    case SystemLanguage::ChineseTraditional:
        return "zhHant";
    case SystemLanguage::ChineseSimplified:
        return "zhHans";
    default:
        return Foundation::LocaleLanguageCode();
    }
}

// Starts from the order's own price and lets the product list override it. With a price of "4.99"
// and a matching entry of "5.49" the fee is "5.49". The loop does not stop at a match, so the last
// usable one counts.
std::string Fee(const BuyItemInfo& info)
{
    std::string fee = info.Price;
    for (const Json& entry : CashierProducts().Items()) {
        const Json* product = entry.Find("cp_product");
        if (!product || !product->IsString() || product->AsString() != info.CPProduct) {
            continue;
        }
        const Json& price = entry.Get("currency_item").Get("price");
        // An entry without a usable price leaves the fee found so far as it is.
        if (entry.Get("currency_item").IsObject() && price.IsString() && !IsBlank(price.AsString())) {
            fee = price.AsString();
        }
    }
    return fee;
}

} // namespace

void AggregatePay::BootstrapInit()
{
    if (!Instance()) {
        Instance() = New<AggregatePay>();
    }
}

void AggregatePay::ReleaseInstance()
{
    Instance() = nullptr;
    // Without the list, fees fall back on the price in the order.
    CashierProducts() = Json::Array();
}

AggregatePay::AggregatePay() : SDKPayV3Proxy(Provider::AGGREGATE)
{
    Register(this);
}

// The callback runs before Init returns, so the caller must be ready for it by then.
void AggregatePay::Init(PayCallback callBack, const PayData& /*extension*/)
{
    // Answered at once: a set-up that never answers leaves the game waiting for the cashier for good.
    callBack(PayCode::IAS_SUCCESS, "aggregate pay init", PayData::Empty());
}

std::string AggregatePay::CashierUrl(const BuyItemInfo& info, const std::string& orderId)
{
    // Until a configuration has been set, a default one stands in, so the optional is not read
    // while empty.
    const PayConfig config = PayConfig::sPayConfig().value_or(PayConfig());
    const std::string nameAddress =
        V3SDKManager::Instance().appInfo ? V3SDKManager::Instance().appInfo->NameAddress : "";
    return config.ReturnUrl() + "/?type=aggregate&lang=" + Value(Language()) +
           "&country_code=" + Value(info.CountryCode) + "&pay_token=" + CommonUtil::UrlEncode(info.PayToken) +
           "&order_id=" + Value(orderId) + "&fee=" + Value(Fee(info)) + "&client_id=" + Value(info.ClientID) +
           "&name_addr=" + CommonUtil::UrlEncode(nameAddress) + "&jwt=" + Value(GlobalUtil::sCharacterJwtToken) +
           "&url_scheme=" + CommonUtil::UrlEncode(info.UrlScheme);
}

void AggregatePay::GotoBrowser(const BuyItemInfo& info, const std::string& orderId)
{
    // The order is captured by value, as the task runs after the caller has returned. The address
    // is built inside the task too, and so uses the product list and token of that moment. A
    // failure ends in the pay log; the caller does not hear of it.
    ThreadManager::RunInMainThread([info, orderId] {
        try {
            Links::Open(CashierUrl(info, orderId));
        } catch (const std::exception& error) {
            PayLog::Log(Format("Fail open the cashier: {0}", error.what()));
        }
    });
}

void AggregatePay::SetProductList(Json buyList)
{
    CashierProducts() = std::move(buyList);
}

} // namespace ZUB
