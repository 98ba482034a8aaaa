#pragma once

#include "base/containers/OrderedMap.h"
#include "sdk/pay/PayCodes.h"

#include <string>
#include <vector>

/// Reads what the pay service and the stores answer. Whatever the text, each gives a result; none throws. For any
/// thread.
namespace ZUB::PayAnswers {

/// The body of "/buylist", for the classic product list.
struct BuyList
{
    /// 0, or the code with which the request fails; `Message` then names why, with the answer's text.
    PayCode Code = PayCode::IAS_SUCCESS;
    std::string Message;
    /// Every entry of "buy_list", in order, shared with `Entries`.
    PayEntries All;
    /// The product ids in the order of the list, repeats included.
    std::vector<std::string> Ids;
    /// The entries by product id; of two with one id the later counts.
    OrderedMap<std::string, PayEntry> Entries;
};
BuyList ReadBuyList(const std::string& data, const std::string& message);

/// The store's prices merged into the entries of the buy list, in the store's order; products that the buy list
/// lacks are left out. 6 with a message for an answer that does not read.
struct Merged
{
    PayCode Code = PayCode::IAS_SUCCESS;
    std::string Message;
    PayEntries Products;
};
Merged MergeStoreProducts(const std::string& storeAnswer, const OrderedMap<std::string, PayEntry>& entries);

struct CreatedOrder
{
    /// Empty when the order was not created; an id of one character counts as none.
    std::string OrderId;
    std::string PrepayInfo;
    std::string ErrorMsg;
};
CreatedOrder ReadCreatedOrder(const std::string& data);

/// What a verification or an honour answered.
struct Verified
{
    std::string ErrorCode;
    bool NeedRemoveOrder = false;

    /// Honoured now: the store's side may be settled.
    bool IsAccepted() const { return ErrorCode == "0" || NeedRemoveOrder; }
    /// Honoured before: the store's side was settled or will be, and this purchase is done.
    bool IsHonouredBefore() const { return ErrorCode == "5017"; }
    bool IsRetryLater() const { return ErrorCode == "5004"; }
};
Verified ReadVerified(const std::string& data);

/// The "order_id" of each entry of "order_list" that has one.
std::vector<std::string> ReadUnpaidOrders(const std::string& data);

} // namespace ZUB::PayAnswers
