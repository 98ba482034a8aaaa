// The pay service's answers and the store's product answers come from outside, and the order list and the payment
// caches are read back from the disk. Whatever their bytes, each reader gives a result without throwing, and a file
// that reads is written and read back the same.

#include "FuzzChecks.h"
#include "base/bytes/Bytes.h"
#include "base/containers/OrderedMap.h"
#include "sdk/pay/PayAnswers.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/pay/ZubProductList.h"

namespace {

using namespace ZUB;
using fuzz::Require;

void ReadAnswers(const std::string& text)
{
    const PayAnswers::BuyList list = PayAnswers::ReadBuyList(text, "Request success");
    Require(list.Code != PayCode::IAS_SUCCESS || list.All.size() >= list.Entries.size());
    PayAnswers::MergeStoreProducts(text, list.Entries);
    PayAnswers::ReadCreatedOrder(text);
    PayAnswers::ReadVerified(text);
    PayAnswers::ReadUnpaidOrders(text);
    ZubProductList::Parse(text);
}

void ReadFiles(const std::string& text)
{
    if (const std::optional<JsonObject> orders = PayFiles::ParseOrders(text)) {
        const std::optional<JsonObject> again = PayFiles::ParseOrders(PayFiles::OrdersText(*orders));
        Require(again && Json(*again) == Json(*orders));
    }
    if (const std::optional<std::vector<PayFiles::Payment>> payments = PayFiles::ParsePayments(text)) {
        const std::optional<std::vector<PayFiles::Payment>> again =
            PayFiles::ParsePayments(PayFiles::PaymentsText(*payments));
        Require(again && *again == *payments);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = base::ToText(base::ByteSpan(data, size));
    ReadAnswers(text);
    ReadFiles(text);
    return 0;
}
