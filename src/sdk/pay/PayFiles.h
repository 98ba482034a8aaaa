#pragma once

#include "base/json/Json.h"
#include "sdk/request/Http2.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The files in which orders and store payments outlast the process: the local order list and the complete-payment
/// caches. Each is versioned JSON, written whole with a copy beside it (`base::KeptFile`) and readable by the user
/// alone; pay and purchase tokens are sealed with the key store. Main thread.
namespace ZUB::PayFiles {

constexpr int kVersion = 1;

/// One completed store payment, by its "order_id".
using Payment = TextMap;

/// The orders by the pay service's id, in the order of their creation. A file that is missing or does not read is
/// read from its copy, and such a file is kept beside it with ".unreadable" added. Empty when neither is there, none
/// when neither reads.
std::optional<JsonObject> ReadOrders(const std::string& path);
/// A failure is logged and otherwise ignored.
void WriteOrders(const std::string& path, const JsonObject& orders);

/// Read as the orders are; none when neither the file nor its copy is there or reads.
std::optional<std::vector<Payment>> ReadPayments(const std::string& path);
/// Throws IoError.
void WritePayments(const std::string& path, const std::vector<Payment>& payments);

// The same for the text of a file, as it lies on the disk.
std::optional<JsonObject> ParseOrders(std::string_view text);
std::optional<std::vector<Payment>> ParsePayments(std::string_view text);
std::string OrdersText(const JsonObject& orders);
std::string PaymentsText(const std::vector<Payment>& payments);

} // namespace ZUB::PayFiles
