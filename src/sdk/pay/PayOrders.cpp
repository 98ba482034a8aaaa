#include "sdk/pay/SDKPayV3.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "sdk/pay/PayLog.h"
#include "sdk/util/GlobalUtil.h"

#include <cmath>

namespace ZUB {
namespace {

int64_t NowSeconds()
{
    return std::llround(static_cast<double>(Clock::Now().ToUnixMilliseconds()) / 1000.0);
}

} // namespace

std::optional<JsonObject> SDKPayV3::GetOrderDict()
{
    return PayFiles::ReadOrders(GlobalUtil::sPayOrderListPath());
}

void SDKPayV3::SaveOrderDict(const JsonObject& orders)
{
    PayFiles::WriteOrders(GlobalUtil::sPayOrderListPath(), orders);
}

std::optional<Json> SDKPayV3::GetOrderInfoFromList(const std::string& orderId)
{
    const std::optional<JsonObject> orders = GetOrderDict();
    const Json* record = orders ? orders->Find(orderId) : nullptr;
    return record && record->IsObject() ? std::optional(*record) : std::nullopt;
}

void SDKPayV3::AddOrder(const std::string& orderId, const BuyItemInfo* info)
{
    if (!info) {
        PayLog::Log("Fail add order while buy item info null.");
        return;
    }
    if (IsBlank(orderId)) {
        PayLog::Log("Fail add order while order id is null.");
        return;
    }
    if (IsBlank(info->PayToken)) {
        PayLog::Log("Fail add order while pay token is null.");
        return;
    }
    JsonObject orders = GetOrderDict().value_or(JsonObject());
    orders.insert_or_assign(orderId, BuyItemInfo::DictFromBuyItemInfo(*info));
    SaveOrderDict(orders);
}

void SDKPayV3::DeleteOrder(const std::string& orderId)
{
    std::optional<JsonObject> orders = GetOrderDict();
    Json* record = orders ? orders->Find(orderId) : nullptr;
    if (!record || !record->IsObject()) {
        return;
    }
    record->Set(ORDER_CANCEL, "1");
    PayLog::Log("Delete order." + orderId);
    SaveOrderDict(*orders);
}

void SDKPayV3::RemoveExpiredOrder(JsonObject& orders, int64_t days)
{
    if (orders.empty()) {
        return;
    }
    const int64_t now = NowSeconds();
    std::vector<std::string> expired;
    for (const auto& [id, record] : orders) {
        const std::optional<int64_t> created = TryParse<int64_t>(record.Get(ORDER_TIME).Text());
        if (!created) {
            return;
        }
        if (now - *created > days * 86400) {
            expired.push_back(id);
        }
    }
    if (expired.empty()) {
        return;
    }
    for (const std::string& id : expired) {
        orders.erase(id);
    }
    PayLog::Log(Format("Delete all expired order.{0}", expired.size()));
    SaveOrderDict(orders);
}

bool SDKPayV3::SaveCompletePayment(const std::string& path, const PayFiles::Payment& payment)
{
    PayLog::Log("=>SaveCompletePayment...path: " + path);
    std::vector<PayFiles::Payment> payments = PayFiles::ReadPayments(path).value_or(std::vector<PayFiles::Payment>());
    const std::string& orderId = payment.at("order_id");
    // A later report of the same order replaces the earlier, whose state it may have moved on.
    const auto stored = std::ranges::find_if(
        payments, [&](const PayFiles::Payment& known) { return known.GetOr("order_id") == orderId; });
    if (stored == payments.end()) {
        payments.push_back(payment);
    } else {
        *stored = payment;
    }
    PayFiles::WritePayments(path, payments);
    return true;
}

void SDKPayV3::DeleteCompletePayment(const std::string& path, const PayFiles::Payment& payment)
{
    try {
        PayLog::Log("=>DeleteCompletePayment...path: " + path);
        std::optional<std::vector<PayFiles::Payment>> payments = PayFiles::ReadPayments(path);
        if (!payments || payments->empty()) {
            PayLog::Log("DeleteCompletePayment  error! local list is empty! return");
            return;
        }
        const std::string orderId = payment.GetOr("order_id");
        const auto stored = std::ranges::find_if(
            *payments, [&](const PayFiles::Payment& known) { return known.GetOr("order_id") == orderId; });
        if (stored != payments->end()) {
            payments->erase(stored);
            PayFiles::WritePayments(path, *payments);
        }
        PayLog::Log("<=DeleteCompletePayment");
    } catch (const std::exception& error) {
        PayLog::Log(Format("<=DeleteCompletePayment e:{0}", error.what()));
    }
}

void SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(const std::string& path, const std::string& provider)
{
    PayLog::Log("QueryCacheCompletePaymentAndVerifyOrder...p: " + provider);
    const std::optional<std::vector<PayFiles::Payment>> payments = PayFiles::ReadPayments(path);
    if (!payments || payments->empty()) {
        return;
    }
    PayLog::Log(Format("QueryCacheCompletePaymentAndVerifyOrder...size: {0}", payments->size()));
    for (const PayFiles::Payment& payment : *payments) {
        HandleVerifyOrder(Json::ObjectOf(payment).Dump(), provider);
    }
}

} // namespace ZUB
