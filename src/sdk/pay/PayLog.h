#pragma once

#include "sdk/pay/PayCodes.h"

#include <optional>
#include <string>
#include <string_view>

/// The one way in which purchases reach the SDK's log, its batch records and its events: every text passes the same
/// masking step, so that no pay token and no store purchase token stands there in the clear. For any thread.
namespace ZUB::PayLog {

/// A value that must never be logged, such as a pay token or a store's purchase token. Short values are ignored.
void RememberSecret(std::string_view secret);
/// The text with the members of secret names masked, inside JSON held as text too, and every remembered secret
/// replaced.
std::string Mask(std::string_view text);
/// The same for data: purchase records keep their shape, with "purchase_token" and the "purchaseToken" inside
/// "iap_data" and "receipt" masked.
std::string MaskData(const PayData& data);

/// The SDK's own log.
void Log(std::string_view text);
/// A batch record for the log collector.
void Batch(const std::string& action, std::string_view message, const std::string& platform);
/// An event for the log collector, sent at once.
void Event(const std::string& action, PayCode code, std::string_view message, const std::string& platform,
           const std::optional<std::string>& extension = {});
void Event(const std::string& action, const std::string& code, std::string_view message, const std::string& platform,
           const std::optional<std::string>& extension = {});

/// Forgets the remembered secrets, as a new process would.
void Reset();

} // namespace ZUB::PayLog
