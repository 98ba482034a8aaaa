#pragma once

#include "base/containers/OrderedMap.h"
#include "sdk/pay/PayCodes.h"

#include <optional>
#include <string>

namespace ZUB {

/// The pay service's buy list, by the game's product id ("cp_product"): in-app products and subscriptions. The
/// entries are those of the answer, shared, so that the store's prices written into them reach every holder.
struct ZubProductList
{
    using Map = OrderedMap<std::string, PayEntry>;

    std::optional<Map> InAppProductList;
    std::optional<Map> SubscriptionProductList;

    PayEntry FindInAppProduct(const std::string& id) const;
    PayEntry FindSubscriptionProduct(const std::string& id) const;
    /// The in-app entry, else the subscription entry.
    PayEntry FindProduct(const std::string& id) const;

    struct Parsed;
    /// Reads the body of "/buylist".
    static Parsed Parse(const std::string& answer);
};

struct ZubProductList::Parsed
{
    PayCode Code = PayCode::IAS_SUCCESS;
    std::string Message;
    std::optional<ZubProductList> List;
};

} // namespace ZUB
