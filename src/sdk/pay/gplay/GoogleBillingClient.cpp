/*
 * Asks the Play billing library for product details and turns each details object into a buy-list
 * entry with prices. The query for a whole list chains two one-type queries: the subscription
 * answer starts the in-app query, and both add to one shared result that the last step hands over.
 * Each one-type query builds its Java parameters and sends them through the given client; its
 * listener moves to the main thread, where OnDetails converts the answer with EntryOf. The first
 * step's callback captures this object, so it must outlive the subscription answer.
 */
#include "sdk/pay/gplay/GoogleBillingClient.h"

#include "base/text/Format.h"
#include "engine/java/Java.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/android/JavaArrayList.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/gplay/SDKPayGplayProxy.h"
#include "sdk/util/CommonUtil.h"

#include <memory>

namespace ZUB {
namespace {

using BillingResponseCode = SDKPayGplayProxy::BillingResponseCode;
using SkuType = SDKPayGplayProxy::SkuType;

// Nested Java classes need a dollar sign in the name, as in QueryProductDetailsParams$Product.
std::string ClassName(const std::string& name)
{
    return DesktopPlayStore::kPackage + name;
}

// Three empty strings mean that no price could be determined.
struct Prices
{
    std::string Formatted;
    std::string Currency;
    // The introductory price; it equals the regular one where there is no cheaper phase.
    std::string Discount;
};

// A copy of the phase's raw values for the entry's original_data. The amount is in millionths of
// the currency unit, so 4990000 stands for 4.99.
Json PhaseJson(const JavaObject& phase)
{
    return Json::Object({{"priceAmountMicros", phase.Call<int64_t>("getPriceAmountMicros")},
                         {"priceCurrencyCode", phase.Call<std::string>("getPriceCurrencyCode")},
                         {"formattedPrice", phase.Call<std::string>("getFormattedPrice")},
                         {"billingPeriod", phase.Call<std::string>("getBillingPeriod")},
                         {"recurrenceMode", phase.Call<int64_t>("getRecurrenceMode")},
                         {"billingCycleCount", phase.Call<int64_t>("getBillingCycleCount")}});
}

/// The regular and the introductory price of a subscription's first offer.
Prices SubscriptionPrices(const JavaObject& details, Json& originalData)
{
    const auto offerList = details.Call<JavaObject>("getSubscriptionOfferDetails");
    // A null offer list gives empty prices, unlike a list that is present but has no items, which
    // throws below.
    if (!offerList) {
        return {};
    }
    const std::vector<JavaValue> offers = JavaArrayList::Items(offerList);
    PayLog::Log(Format("lengthSubsOfferList size: {0}", offers.size()));
    // A subscription that the store lists without any offer cannot be priced: the whole answer fails, as a broken
    // answer does.
    if (offers.empty()) {
        // The exception passes through EntryOf to OnDetails, which reports the error together with
        // the entries converted up to then.
        throw FormatError("the subscription " + details.Call<std::string>("getProductId") + " has no offer");
    }
    // Only the first offer is priced. NativeBuyItem also takes the token of the first offer, so
    // the two choices have to stay in step for the shown price to be the one charged.
    const auto offer = offers.front().As<JavaObject>();
    const auto pricing = offer ? offer.Call<JavaObject>("getPricingPhases") : JavaObject();
    if (!pricing) {
        return {};
    }
    const std::vector<JavaValue> phases = JavaArrayList::Items(pricing.Call<JavaObject>("getPricingPhaseList"));
    PayLog::Log(Format("pricingPhasesList size: {0}", phases.size()));
    std::vector<JavaObject> objects;
    for (const JavaValue& value : phases) {
        objects.push_back(value.As<JavaObject>());
        const Json phase = PhaseJson(objects.back());
        PayLog::Log("pricingPhase: " + phase.Dump());
        // Each phase is added as dumped text, so original_data is an array of JSON strings, not of
        // objects.
        originalData.Add(phase.Dump());
    }
    // With a single phase there is no introductory price, and the same price fills both fields.
    if (objects.size() == 1) {
        const std::string price = objects[0].Call<std::string>("getFormattedPrice");
        return {price, objects[0].Call<std::string>("getPriceCurrencyCode"), price};
    }
    if (objects.size() == 2) {
        // The amounts are compared, not the formatted prices, whose text depends on currency and
        // locale. The dearer phase is the regular price whichever comes first: 990000 followed by
        // 4990000 gives the second phase's text as regular and the first's as discount.
        const auto first = objects[0].Call<int64_t>("getPriceAmountMicros");
        const auto second = objects[1].Call<int64_t>("getPriceAmountMicros");
        const std::string firstPrice = objects[0].Call<std::string>("getFormattedPrice");
        const std::string secondPrice = objects[1].Call<std::string>("getFormattedPrice");
        const std::string currency = objects[1].Call<std::string>("getPriceCurrencyCode");
        if (first < second) {
            return {secondPrice, currency, firstPrice};
        }
        if (first > second) {
            return {firstPrice, currency, secondPrice};
        }
        // Equal amounts: both fields show the same price.
        return {firstPrice, currency, firstPrice};
    }
    // No phases, or more than two, give empty prices; the phases themselves are still in
    // originalData.
    return {};
}

/// One type's answer, on the main thread.
void OnDetails(const std::string& type, const ZubProductList::Map& map, const PayListCallback& callback,
               const JavaObject& collector, int code, const std::string& message, const JavaObject& list)
{
    PayLog::Log(Format("Google play {0} details response. responseCode:{1}, debugMessage:{2}", type, code, message));
    // A cancel is told apart from other failures so that the caller gets its own code. Both pass
    // nullopt, which differs from an empty list: the store gave no usable answer, rather than no
    // products.
    if (code == BillingResponseCode::USER_CANCELED) {
        const std::string text = Format(
            "Get Google product list cancel.sku={0}, Google responseCode:{1}, debugMessage:{2}", type, code, message);
        PayLog::Log(text);
        callback(PayCode::IAS_ERROR_PAYMENT_IS_CANCEL, text, std::nullopt);
        return;
    }
    if (code != BillingResponseCode::OK) {
        const std::string text = Format(
            "Get Google product list error.sku={0}, Google responseCode:{1}, debugMessage:{2}", type, code, message);
        PayLog::Log(text);
        callback(PayCode::IAS_ERROR_GOOGLE_SDK_ERROR, text, std::nullopt);
        return;
    }
    // Declared outside the try so that the catch can still pass on what was converted. If the
    // third of five items throws, the caller gets the first two with the error.
    PayEntries answered;
    try {
        const std::vector<JavaValue> items = JavaArrayList::Items(list);
        // The log shows -1 for a null list, to tell it from a list of size 0.
        PayLog::Log(Format("Google play  {0} details response succeed. size={1}", type,
                           list ? static_cast<int64_t>(items.size()) : -1));
        for (const JavaValue& item : items) {
            answered.push_back(GoogleBillingClient::EntryOf(item.As<JavaObject>(), &map));
        }
        // Filled only after each item was converted, so an answer that fails adds nothing, and
        // before the callback, so the caller finds the details there when it hears of the success.
        if (collector) {
            collector.Call<bool>("addAll", list);
        }
        callback(PayCode::IAS_SUCCESS, "Succeed get Google product list.", answered);
    } catch (const std::exception& error) {
        const std::string text =
            Format("Exception google play sku details response. sku={0}, exception={1}", type, error.what());
        PayLog::Log(text);
        callback(PayCode::IAS_ERROR_UNKNOWN_ERROR, text, answered);
    }
}

} // namespace

PayEntry GoogleBillingClient::EntryOf(const JavaObject& details, const ZubProductList::Map* map)
{
    const std::string id = details.Call<std::string>("getProductId");
    const std::string type = details.Call<std::string>("getProductType");
    // Stays an empty array for one-time products, which have no pricing phases.
    Json originalData = Json::Array();
    // These three stay unset if a one-time product has no offer. They are still written to the
    // entry below, so a price from an earlier query doesn't remain there.
    Json formatted;
    Json currency;
    Json discount;
    if (type == SkuType::SUBS) {
        const Prices prices = SubscriptionPrices(details, originalData);
        formatted = prices.Formatted;
        currency = prices.Currency;
        discount = prices.Discount;
    } else if (const auto offer = details.Call<JavaObject>("getOneTimePurchaseOfferDetails")) {
        formatted = offer.Call<std::string>("getFormattedPrice");
        currency = offer.Call<std::string>("getPriceCurrencyCode");
        // One-time products have no introductory price here; the discount repeats the regular
        // price, so readers of the entry find both fields filled.
        discount = formatted;
    }
    PayLog::Log(
        Format("Google play response  {0} product item. product_id:{1},formatted_price:{2} ,introductoryPrice:{3}",
               type, id, formatted.Text(), discount.Text()));
    // The entry is shared with the map, so the fields set below show up in the buy list itself.
    // Its other fields are kept.
    PayEntry entry = map ? map->GetOr(id) : nullptr;
    if (!entry || !entry->IsObject()) {
        // An id that the map doesn't know, or whose entry isn't an object, gets a new entry; it is
        // returned but not put into the map.
        entry = MakeEntry(Json::Object());
    }
    PayLog::Log(Format("Google play response  queryItem.Count = {0}", entry->Size()));
    entry->Set("product_id", id);
    entry->Set("formatted_price", formatted);
    entry->Set("price_country", currency);
    entry->Set("discount_price", discount);
    entry->Set("original_data", originalData);
    return entry;
}

bool GoogleBillingClient::QuerySkuDetailsAsync(const ZubProductList* list, PayListCallback callback,
                                               const JavaObject& client, const JavaObject& collector) const
{
    if (!list) {
        PayLog::Log("Fail query google play all sku details async while zub product list null.");
        callback(PayCode::IAS_ERROR_MISSING_PARAMETER, "Zub product list null.", std::nullopt);
        return false;
    }
    // Shared, because the callbacks run after this method has returned and both steps append to
    // the same result.
    const auto result = std::make_shared<PayEntries>();
    // A copy, so the later step doesn't rely on the list pointer, which the caller may have
    // dropped by then.
    const auto inApp = std::make_shared<std::optional<ZubProductList::Map>>(list->InAppProductList);
    const auto subscriptions = list->SubscriptionProductList;
    PayLog::Log(Format("To query google play subscription sku details async at first.count={0}",
                       subscriptions ? ToString(subscriptions->size()) : ""));
    const auto afterSubscriptions = [this, result, inApp, callback, client,
                                     collector](PayCode code, const std::string& message,
                                                const std::optional<PayEntries>& entries) {
        if (code != PayCode::IAS_SUCCESS) {
            PayLog::Log(Format("Fail query google play subscription sku details async.code={0} message={1}",
                               EnumName(code), message));
            // A failed subscription query ends the chain: the in-app products are not asked for,
            // and the code is passed on unchanged.
            callback(code, message, entries);
            return;
        }
        PayLog::Log(Format("Succeed query google play subscription sku details async.count={0}",
                           entries ? static_cast<int64_t>(entries->size()) : -1));
        // Nothing is there to add when the subscription step was skipped.
        if (entries) {
            result->insert(result->end(), entries->begin(), entries->end());
        }
        PayLog::Log(Format("Continue to query google play in app sku details async.count={0}",
                           *inApp ? ToString((*inApp)->size()) : ""));
        // Without in-app products the subscriptions alone are the answer.
        if (!*inApp || (*inApp)->empty()) {
            callback(PayCode::IAS_SUCCESS, "Succeed.", *result);
            return;
        }
        // The return value can be ignored, since a query that isn't sent also answers through the
        // callback.
        QuerySkuDetailsAsync(
            **inApp,
            [result, callback](PayCode inAppCode, const std::string& inAppMessage,
                               const std::optional<PayEntries>& inAppEntries) {
                PayLog::Log(Format("Finish query google play in app sku details async.count={0} code1={1} message={2}",
                                   inAppEntries ? static_cast<int64_t>(inAppEntries->size()) : -1, EnumName(inAppCode),
                                   inAppMessage));
                // Entries are added whatever the code is. If three subscriptions were priced and
                // the in-app query then fails without entries, the caller gets the failure code
                // along with those three.
                if (inAppEntries) {
                    result->insert(result->end(), inAppEntries->begin(), inAppEntries->end());
                }
                callback(inAppCode, inAppMessage, *result);
            },
            SkuType::IN_APP, client, collector);
    };
    if (subscriptions && !subscriptions->empty()) {
        return QuerySkuDetailsAsync(*subscriptions, afterSubscriptions, SkuType::SUBS, client, collector);
    }
    // With no subscriptions the next step is called directly, as after a success without entries,
    // so the in-app query starts within this call.
    afterSubscriptions(PayCode::IAS_SUCCESS, "Continue to query inApp product list.", std::nullopt);
    return true;
}

bool GoogleBillingClient::QuerySkuDetailsAsync(const ZubProductList::Map& map, PayListCallback callback,
                                               const std::string& type, const JavaObject& client,
                                               const JavaObject& collector) const
{
    try {
        if (!client) {
            PayLog::Log("Fail query google play sku details async while client null.");
            callback(PayCode::IAS_ERROR_MISSING_PARAMETER, "Client null.", std::nullopt);
            return false;
        }
        const std::string skuType = type.empty() ? SkuType::IN_APP : type;
        // The type is part of the throttle key, so the in-app query that directly follows a quick
        // subscription answer isn't held back by it. A query that is dropped is answered at once.
        if (CommonUtil::IsApiInvokedTooQuick("GP_QuerySkuDetailsProductList_" + skuType, 200)) {
            callback(PayCode::IAS_ERROR_UNKNOWN_ERROR, "Query too quick." + skuType, std::nullopt);
            return false;
        }
        PayLog::Log("Prepare query google play sku details async.skuType=" + skuType);
        const JavaObject products = JavaArrayList::New();
        // The library takes the type per product, so each id gets its own Product object with the
        // same type.
        for (const std::string& id : map.Keys()) {
            const JavaObject builder =
                Java::Class(ClassName("QueryProductDetailsParams$Product")).Call<JavaObject>("newBuilder");
            builder.Call("setProductId", id);
            builder.Call("setProductType", skuType);
            products.Call<bool>("add", builder.Call<JavaObject>("build"));
        }
        const JavaObject params = Java::Class(ClassName("QueryProductDetailsParams")).Call<JavaObject>("newBuilder");
        params.Call("setProductList", products);
        // The listener keeps its own copy of the map, because the answer comes after this call,
        // when the caller's reference may no longer be valid.
        const JavaObject listener =
            JavaObject(ClassName("ProductDetailsResponseListener"))
                .Define("onProductDetailsResponse",
                        [skuType, map, callback, collector](const JavaObject& result, const JavaObject& list) {
                            const auto code = result.Call<int>("getResponseCode");
                            const auto message = result.Call<std::string>("getDebugMessage");
                            // The code and message are read before the switch to the main thread;
                            // only the list is still a Java object there.
                            ThreadManager::RunInMainThread([skuType, map, callback, collector, code, message, list] {
                                OnDetails(skuType, map, callback, collector, code, message, list);
                            });
                        });
        client.Call("queryProductDetailsAsync", params.Call<JavaObject>("build"), listener);
        return true;
    } catch (const std::exception& error) {
        // A Java class that can't be found or a Java call that fails ends here and is answered, so
        // the caller isn't left waiting.
        const std::string text = Format("Exception query google play sku details async.exception={0}", error.what());
        PayLog::Log(text);
        callback(PayCode::IAS_ERROR_UNKNOWN_ERROR, text, std::nullopt);
        return false;
    }
}

} // namespace ZUB
