/*
 * Drives purchases through SDKPayV3 and keeps the product list that price look-ups read. Init
 * supplies the provider of player data, DoInitSDK then starts the service, and a successful start
 * fetches the list. BuyItem checks the state left by those steps, fetches the list first if none
 * was read, and hands over to DoBuyItem, which builds the order and sends it. The answers come
 * back through lambdas that update the same members, so the flags and the list tie the calls
 * together. Reset clears this state, after which Init and DoInitSDK can run again.
 */
#include "online/pay/LPay.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "core/app/GameApp.h"
#include "core/app/ISDKInfoProvider.h"
#include "core/events/AppEvents.h"
#include "core/events/EventMgr.h"
#include "core/frame/TimerManager.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "engine/platform/Product.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/PlatformInfo.h"
#include "online/remotelog/RemoteLog.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/util/CommonUtil.h"

#include <map>

namespace QEL {
namespace {

using ZUB::PayCode;

std::string TextOf(const Json& entry, const char* key)
{
    return entry.At(key).Text();
}

// Takes a number or its text form, so a quantity of 5 and one of "5" both give 5. Text that is no
// number makes Parse fail, which ends the reading of the entry.
int32_t IntOf(const Json& entry, const char* key)
{
    const Json& value = entry.At(key);
    return value.IsNumber() ? value.AsInt() : Parse<int32_t>(value.Text());
}

// Runs the step only when there is an app with a UI proxy, and otherwise does nothing, so purchase
// code can run without a UI. The Ref keeps the app alive until the step returns.
template <class Step>
void WithUIProxy(Step step)
{
    if (const Ref<GameApp> app = GameApp::I(); app && app->HasUIProxy()) {
        step(app->UIProxy());
    }
}

} // namespace

LPay::GooglePlayProductItem LPay::GooglePlayProductItem::FromEntry(const Json& entry)
{
    // Debug builds name a missing key through the assertion before the look-ups below reach it.
    // Just five keys are checked here; absence of another shows when At is called for it.
    if (Product::Current().IsDebugBuild) {
        for (const auto& [key, text] :
             {std::pair{"channel", "ProductItem channel is null"},
              std::pair{"product_id", "ProductItem productID is null"},
              std::pair{"formatted_price", "ProductItem formattedPrice is null"},
              std::pair{"price", "ProductItem price is null"}, std::pair{"currency", "ProductItem currency is null"}}) {
            D::I().Assert(entry.Contains(key), text);
        }
    }
    const Json& price = entry.At("price");
    GooglePlayProductItem item;
    item.channel = TextOf(entry, "channel");
    item.productID = TextOf(entry, "product_id");
    item.formattedPrice = TextOf(entry, "formatted_price");
    item.cpProduct = TextOf(entry, "cp_product");
    item.name = TextOf(entry, "name");
    // The price may come as a number or as text: 0.99 and "0.99" end as the same float.
    item.price = price.IsNumber() ? price.AsFloat() : Parse<float>(price.Text());
    item.currency = TextOf(entry, "currency");
    item.quantity = IntOf(entry, "quantity");
    item.category = TextOf(entry, "category");
    // The key differs from the field here: "times_limit" fills timesList.
    item.timesList = IntOf(entry, "times_limit");
    item.openTime = TextOf(entry, "open_time");
    item.closeTime = TextOf(entry, "close_time");
    item.r1 = TextOf(entry, "r1");
    item.r2 = TextOf(entry, "r2");
    item.r3 = TextOf(entry, "r3");
    item.r4 = TextOf(entry, "r4");
    item.r5 = TextOf(entry, "r5");
    return item;
}

// Keeps a bare pointer and no ownership, so the provider must live until Reset or the next Init
// replaces it.
void LPay::Init(ISDKInfoProvider& provider)
{
    m_SDKInfoProvider = &provider;
    m_ProductItems.clear();
}

void LPay::DoInitSDK()
{
    if (m_SDKInitCalled) {
        D::I().Warning("[LPay] m_SDKInitCalled!");
        return;
    }
    // Set before the service answers and left set when it fails, so a second call during start-up
    // or after a failure just logs a warning. Reset clears it.
    m_SDKInitCalled = true;
    const std::string clientID = PlatformInfo::I().ClientID;
    // Without a provider the service starts with player "0", so Init has to come first for the
    // real ID to be used.
    const std::string playerID = m_SDKInfoProvider ? ToString(m_SDKInfoProvider->GetPlayerID()) : "0";
    ZUB::SDKPayV3::Init(
        clientID, Provider, playerID, [this](PayCode code, const std::string& msg, const ZUB::PayData& data) {
            // Stored for failures too, since BuyItem refuses on this value.
            m_SDKInitResult = code;
            RemoteLog::ExtraSDK("SDKPayV3", EnumName(code), msg);
            const std::string masked = ZUB::PayLog::MaskData(data);
            if (code != PayCode::IAS_SUCCESS) {
                D::Error("[LPay] SDKPayV3 failed to initialize: code={0} msg={1} data={2}", EnumName(code), msg,
                         masked);
                return;
            }
            D::I().Log("[LPay] SDKPayV3 initialize succeed: code={0} msg={1} data={2}", EnumName(code), msg, masked);
            // The first fetch waits for a successful start. A failed start returns above and
            // leaves the list unfetched.
            FetchProductList();
        });
    D::I().Log("[LPay] DoInitSDK Pay SDK: playerID:{0}, Provider:{1}, clientID:{2}", playerID, Provider, clientID);
}

// Sends the request and returns at once; the callback reports whether a whole list was taken. On
// failure the previous list and m_ProductListFetched stay as they were, so look-ups go on
// answering from the older list.
void LPay::FetchProductList(Action<bool> callback)
{
    D::I().Log("[LPay] Fetching product list...");
    // Raised before the request, so that an answer arriving during the call itself can lower it
    // and is not overwritten afterwards.
    m_IsFetchingProductList = true;
    ZUB::SDKPayV3::GetProductList(
        Provider, [this, callback](PayCode code, const std::string& msg, const std::optional<ZUB::PayEntries>& list) {
            RemoteLog::ExtraSDK("SDKPayV3", EnumName(code), "GetProductList:" + msg);
            m_IsFetchingProductList = false;
            if (code != PayCode::IAS_SUCCESS) {
                D::I().Log("[LPay] SDKPayV3 failed to get product list: code={0} msg={1} data={2}", EnumName(code), msg,
                           list ? ZUB::ToJson(*list).Dump() : "");
                callback(false);
                return;
            }
            try {
                // A success code may still come without a list. Throwing here leads to the same
                // catch as an unreadable entry, so both end in a single callback(false).
                if (!list) {
                    D::Error("平台后端的商品列表没有配，请去配置或者排查相关问题");
                    throw FormatError("no product list");
                }
                D::I().Log("[LPay] SDKPayV3 get product list succeed: code={0} msg={1} data={2}", EnumName(code), msg,
                           list->size());
                // A list is taken only when it was read whole, and in place of the last one: a half-read one never
                // shadows a good one, and a second fetch does not list every product twice.
                std::vector<GooglePlayProductItem> items;
                for (const ZUB::PayEntry& entry : *list) {
                    // A null entry is read as an empty Json, whose missing keys make FromEntry
                    // throw; one such entry rejects the whole list.
                    items.push_back(GooglePlayProductItem::FromEntry(entry ? *entry : Json()));
                }
                // Replacing the vector ends the life of the old items, so pointers given out
                // earlier by TryGetProductItem must not be used after this.
                m_ProductItems = std::move(items);
                m_ProductListFetched = true;
            } catch (const std::exception& error) {
                D::Error("SDKPayV3.GetProductList data exception. {0}", error.what());
                callback(false);
                return;
            }
            // Stands outside the try block, so an exception from the callback is not taken for bad
            // list data and answered with a second call.
            callback(true);
        });
}

// Searches in list order and gives the first match. The item points into m_ProductItems and is
// valid until a later fetch succeeds or Init or Reset clears the list; when nothing is found it is
// null.
bool LPay::TryGetProductItem(const std::string& productID, const IProductItem*& item) const
{
    item = nullptr;
    if (!m_ProductListFetched) {
        return false;
    }
    for (const GooglePlayProductItem& product : m_ProductItems) {
        if (product.productID == productID) {
            item = &product;
            return true;
        }
    }
    return false;
}

bool LPay::IsInnerCharge() const
{
    return m_SDKInfoProvider && m_SDKInfoProvider->IsInnerCharge();
}

bool LPay::BuyItem(const std::string& productKey, const std::string& productID, Action<bool> callback)
{
    D::I().Log("[LPay] BuyItem called! SDKInitResult:{0} IsFetchingProductList:{1} ProductListFetched:{2}",
               EnumName(m_SDKInitResult), m_IsFetchingProductList, m_ProductListFetched);
    // The result begins as IAS_SUCCESS, so this refuses after a start that has answered with
    // another code.
    if (m_SDKInitResult != PayCode::IAS_SUCCESS) {
        D::Error("[LPay] SDK Pay is not initialized, try again later!");
        callback(false);
        return false;
    }
    // This refusal does not run the callback; the returned false is the only answer the caller
    // gets.
    if (m_IsFetchingProductList) {
        D::I().Log("[LPay] Fetching product list, try again later!");
        EventMgr::I().FireEvent(this, TEventApplicationResume{.SinceLastAppPause = 0});
        return false;
    }
    // Inner charges are refused before anything is fetched, too.
    if (IsInnerCharge()) {
        WithUIProxy([](ICommonUIProxy& ui) { ui.FloatTips(LocalizationMgr::Get("LC_ERRCODE_conditionfailed"), 3); });
        callback(false);
        return false;
    }
    // Reached when no list has been read and no fetch is running, for example after the first
    // fetch failed. The purchase goes on from the fetch's answer, and the strings are captured by
    // copy because the caller's references may be gone by then.
    if (!m_ProductListFetched) {
        FetchProductList([this, productKey, productID, callback](bool fetched) {
            if (fetched) {
                DoBuyItem(productKey, productID, callback);
            } else {
                callback(false);
            }
        });
        return true;
    }
    DoBuyItem(productKey, productID, callback);
    return true;
}

void LPay::DoBuyItem(const std::string& productKey, const std::string& productID, Action<bool> callback)
{
    // The loaded shared_ptr keeps this source alive through the call, even if another thread
    // replaces it meanwhile. With no source the order carries an empty extension.
    const std::shared_ptr<UserDataSource> source = m_GenerateBuyUserData.load();
    const std::string extension = source && *source ? (*source)(productKey) : "";
    D::I().Log("[LPay] DoBuyItem productKey:{0} productID:{1} provider:{2} extension:{3}", productKey, productID,
               Provider, extension);
    ZUB::BuyItemInfo info;
    info.ClientID = PlatformInfo::I().ClientID;
    info.AccountID = ToString(SDKHandler::GetAccountID());
    info.ServerID = m_SDKInfoProvider ? ToString(m_SDKInfoProvider->GetLastLoginServerID()) : "0";
    info.Provider = Provider;
    info.PayToken = PlatformInfo::I().PayToken;
    info.ProductID = productID;
    info.Quantity = "1";
    // The product ID fills both product fields. The product key is not a field of the order; it
    // reaches it only through what the source makes of it.
    info.CPProduct = productID;
    info.CharacterID = m_SDKInfoProvider ? ToString(m_SDKInfoProvider->GetPlayerID()) : "0";
    info.ExtensionInfo = extension;

    WithUIProxy([](ICommonUIProxy& ui) { ui.ShowLoadingMask(); });
    // Takes the mask away when the countdown of 5 ends, in case the service has not answered by
    // then; an earlier answer hides it itself.
    TimerManager::CountDown(5, [] { WithUIProxy([](ICommonUIProxy& ui) { ui.HideLoadingMask(); }); });
    ZUB::SDKPayV3::BuyItem(
        &info, [productKey, callback](PayCode code, const std::string& msg, const ZUB::PayData& data) {
            WithUIProxy([](ICommonUIProxy& ui) { ui.HideLoadingMask(); });
            D::I().Log("[LPay] SDKPayV3 buy item callback: code={0}, msg={1}, data={2}, productKey={3}", EnumName(code),
                       msg, ZUB::PayLog::MaskData(data), productKey);
            try {
                callback(code == PayCode::IAS_SUCCESS);
            } catch (const std::exception& error) {
                // The purchase has its answer; a failing game callback must not turn it into a second one.
                D::Error("SDKPayV3.BuyItem exception. {0}", error.what());
            }
        });
}

std::optional<std::string> LPay::GetExtension(const std::string& /*provider*/)
{
    return std::nullopt;
}

// An empty source is stored as null, which DoBuyItem treats as no source. The atomic exchange lets
// this run on another thread while an order is being built.
void LPay::SetGenerateBuyUserData(UserDataSource source)
{
    m_GenerateBuyUserData.store(source ? std::make_shared<UserDataSource>(std::move(source)) : nullptr);
}

void LPay::Reset()
{
    m_SDKInitCalled = false;
    m_SDKInitResult = PayCode::IAS_SUCCESS;
    m_ProductListFetched = false;
    m_IsFetchingProductList = false;
    m_ProductItems.clear();
    m_SDKInfoProvider = nullptr;
    m_GenerateBuyUserData.store(nullptr);
}

// For "usd" the format is "US${0}", so an amount of 4.99 shows as US$4.99. "USD" is not found, and
// formatter then keeps its old value.
bool CurrencyFormatter::TryGetCurrencyFormatter(const std::string& currencyCode, std::string& formatter)
{
    static const std::map<std::string, std::string, std::less<>> formats{
        {"usd", "US${0}"},   {"hkd", "HK${0}"},   {"eur", "€{0}"},     {"aud", "AU${0}"},
        {"cad", "CA${0}"},   {"chf", "Fr{0}"},    {"dkk", "DK kr{0}"}, {"gbp", "£{0}"},
        {"isk", "IS kr{0}"}, {"nok", "NO kr{0}"}, {"nzd", "NZ${0}"},   {"sek", "SE kr{0}"},
        {"sgd", "SG${0}"},   {"cny", "CN¥{0}"},   {"rub", "RU₽{0}"},   {"twd", "TW${0}"}};
    const auto found = formats.find(currencyCode);
    if (found == formats.end()) {
        return false;
    }
    formatter = found->second;
    return true;
}

} // namespace QEL
