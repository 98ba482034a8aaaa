#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/pay/PayCodes.h"
#include "sdk/pay/ZubProductList.h"

#include <string>

namespace ZUB {

/// The Play store's product details of a buy list: subscriptions first, then in-app products, one request of each
/// type. The prices are written into the buy list's own entries. Each query answers once, on the main thread. It keeps
/// no state. Main thread.
class GoogleBillingClient
{
public:
    /// `collector`, a Java list, gathers the library's details objects. False when nothing was sent.
    bool QuerySkuDetailsAsync(const ZubProductList* list, PayListCallback callback, const JavaObject& client,
                              const JavaObject& collector) const;
    /// One type: "subs" or "inapp".
    bool QuerySkuDetailsAsync(const ZubProductList::Map& map, PayListCallback callback, const std::string& type,
                              const JavaObject& client, const JavaObject& collector) const;

    /// The entry of one details object: the map's own entry for its id, else a new one, with the store's prices.
    static PayEntry EntryOf(const JavaObject& details, const ZubProductList::Map* map);
};

} // namespace ZUB
