/*
 * Turns the text of a buy-list answer into two optional maps keyed by product id, and looks
 * entries up in them. Parse reads the subscriptions first, then the in-app products, and reports
 * failures as a code and message instead of letting FormatError out. An unset map means the answer
 * held no such array, which is kept apart from an empty one.
 */
#include "sdk/pay/ZubProductList.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"

namespace ZUB {
namespace {

PayEntry Find(const std::optional<ZubProductList::Map>& map, const std::string& id)
{
    // An unset list gives null, just as callers would treat an unknown product.
    return map ? map->GetOr(id) : nullptr;
}

/// Throws FormatError for an entry that is no object or has no product id.
ZubProductList::Map ReadEntries(const Json& array)
{
    ZubProductList::Map map;
    for (const Json& entry : array.AsArray()) {
        if (!entry.IsObject()) {
            throw FormatError("an entry that is no object");
        }
        const Json& id = entry.At("cp_product");
        // An id that is empty or no string skips the entry without failing the list. For a
        // repeated id the later entry replaces the earlier.
        if (id.IsString() && !id.AsString().empty()) {
            map.insert_or_assign(id.AsString(), MakeEntry(entry));
        }
    }
    return map;
}

} // namespace

PayEntry ZubProductList::FindInAppProduct(const std::string& id) const
{
    return Find(InAppProductList, id);
}

PayEntry ZubProductList::FindSubscriptionProduct(const std::string& id) const
{
    return Find(SubscriptionProductList, id);
}

PayEntry ZubProductList::FindProduct(const std::string& id) const
{
    PayEntry entry = FindInAppProduct(id);
    // The in-app entry wins when both lists hold the id.
    return entry ? entry : FindSubscriptionProduct(id);
}

ZubProductList::Parsed ZubProductList::Parse(const std::string& answer)
{
    if (IsBlank(answer)) {
        return {PayCode::IAS_ERROR_UNKNOWN_ERROR, "Parse ZUB product list failed! Zub product list is null.", {}};
    }
    ZubProductList list;
    try {
        const Json json = Json::Parse(answer);
        if (const Json* subscriptions = json.Find("subscription_buy_list"); subscriptions && subscriptions->IsArray()) {
            list.SubscriptionProductList = ReadEntries(*subscriptions);
        }
        if (const Json* inApp = json.Find("buy_list"); inApp && inApp->IsArray()) {
            list.InAppProductList = ReadEntries(*inApp);
        }
    } catch (const FormatError& error) {
        // The list may be partly filled here: if "buy_list" has a bad entry, the subscriptions
        // read before it are still returned with the error.
        return {PayCode::IAS_ERROR_JSON_ERROR,
                Format("Exception parse ZUB product list is json error! e:{0}, data:{1}", error.what(), answer), list};
    }
    if (!list.InAppProductList && !list.SubscriptionProductList) {
        return {PayCode::IAS_ERROR_JSON_ERROR, "Get ZUB product list is json error!", list};
    }
    const auto isEmpty = [](const std::optional<Map>& map) { return !map || map->empty(); };
    // Refuses only an answer with both arrays present and empty. With "buy_list" as [] and no
    // subscription array, the result is success with an empty map.
    if (list.InAppProductList && list.SubscriptionProductList && isEmpty(list.InAppProductList) &&
        isEmpty(list.SubscriptionProductList)) {
        return {PayCode::IAS_ERROR_JSON_ERROR, "Get ZUB product list is empty!", list};
    }
    return {PayCode::IAS_SUCCESS, "success", list};
}

} // namespace ZUB
