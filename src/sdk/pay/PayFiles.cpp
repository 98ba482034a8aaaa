#include "sdk/pay/PayFiles.h"

#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "engine/platform/KeyStore.h"
#include "sdk/pay/PayLog.h"
#include "sdk/util/Secrets.h"

#include <array>

namespace ZUB::PayFiles {
namespace {

constexpr std::array kSealedKeys{"PayToken", "purchase_token", "iap_data", "signature", "receipt"};

bool IsSealed(std::string_view key)
{
    return std::ranges::find(kSealedKeys, key) != kSealedKeys.end() || Secrets::IsSecretKey(key);
}

std::string Sealed(const std::string& value)
{
    return value.empty() ? value : KeyStore::Protect(value);
}

/// A value that another key sealed reads as empty: the pay service then refuses it, and nothing else breaks.
std::string Opened(const std::string& value)
{
    if (value.empty() || !KeyStore::IsProtected(value)) {
        return value;
    }
    std::optional<std::string> opened = KeyStore::Unprotect(value);
    if (!opened) {
        LogWarning("A sealed value of the pay files cannot be opened.");
        return "";
    }
    PayLog::RememberSecret(*opened);
    return *opened;
}

/// The body of a file of this version; none for anything else.
const Json* BodyOf(const std::optional<Json>& file, std::string_view member)
{
    if (!file || !file->IsObject() || file->Get("version").Int64Or(0) != kVersion) {
        return nullptr;
    }
    return file->Find(member);
}

/// A pay file with a copy beside it: it holds what a purchase still waits for, a receipt to verify or an order to
/// honour. One that does not read is kept aside beside itself.
KeptFile Kept(const std::string& path)
{
    return KeptFile(path, "The pay file", ".unreadable");
}

} // namespace

std::optional<JsonObject> ParseOrders(std::string_view text)
{
    const std::optional<Json> file = Json::TryParse(text);
    const Json* body = BodyOf(file, "orders");
    if (!body || !body->IsObject()) {
        return std::nullopt;
    }
    JsonObject orders;
    for (const auto& [id, record] : body->AsObject()) {
        if (!record.IsObject()) {
            return std::nullopt;
        }
        JsonObject opened;
        for (const auto& [key, value] : record.AsObject()) {
            if (!value.IsString()) {
                return std::nullopt;
            }
            opened[key] = IsSealed(key) ? Opened(value.AsString()) : value.AsString();
        }
        orders[id] = std::move(opened);
    }
    return orders;
}

std::string OrdersText(const JsonObject& orders)
{
    Json body = Json::Object();
    for (const auto& [id, record] : orders) {
        Json sealed = Json::Object();
        for (const auto& [key, value] : record.Members()) {
            sealed.Set(key, IsSealed(key) ? Json(Sealed(value.Text())) : Json(value.Text()));
        }
        body.Set(id, sealed);
    }
    return Json::Object({{"version", kVersion}, {"orders", body}}).Dump();
}

std::optional<std::vector<Payment>> ParsePayments(std::string_view text)
{
    const std::optional<Json> file = Json::TryParse(text);
    const Json* body = BodyOf(file, "payments");
    if (!body || !body->IsArray()) {
        return std::nullopt;
    }
    std::vector<Payment> payments;
    for (const Json& record : body->AsArray()) {
        if (!record.IsObject()) {
            return std::nullopt;
        }
        Payment& payment = payments.emplace_back();
        for (const auto& [key, value] : record.AsObject()) {
            if (!value.IsString()) {
                return std::nullopt;
            }
            payment[key] = IsSealed(key) ? Opened(value.AsString()) : value.AsString();
        }
    }
    return payments;
}

std::string PaymentsText(const std::vector<Payment>& payments)
{
    Json body = Json::Array();
    for (const Payment& payment : payments) {
        Json sealed = Json::Object();
        for (const auto& [key, value] : payment) {
            sealed.Set(key, IsSealed(key) ? Sealed(value) : value);
        }
        body.Add(sealed);
    }
    return Json::Object({{"version", kVersion}, {"payments", body}}).Dump();
}

std::optional<JsonObject> ReadOrders(const std::string& path)
{
    const KeptFile file = Kept(path);
    if (!file.Exists()) {
        return JsonObject();
    }
    const std::optional<std::string> text =
        file.Read(KeptFile::ReadsWhen([](std::string_view text) { return ParseOrders(text).has_value(); }),
                  File::Access::OwnerOnly);
    return text ? ParseOrders(*text) : std::nullopt;
}

void WriteOrders(const std::string& path, const JsonObject& orders)
{
    try {
        Kept(path).Write(OrdersText(orders), File::Access::OwnerOnly);
    } catch (const IoError& error) {
        LogError(Format("SaveOrderListJson = {0}", error.what()));
    }
}

std::optional<std::vector<Payment>> ReadPayments(const std::string& path)
{
    const std::optional<std::string> text =
        Kept(path).Read(KeptFile::ReadsWhen([](std::string_view text) { return ParsePayments(text).has_value(); }),
                        File::Access::OwnerOnly);
    return text ? ParsePayments(*text) : std::nullopt;
}

void WritePayments(const std::string& path, const std::vector<Payment>& payments)
{
    Kept(path).Write(PaymentsText(payments), File::Access::OwnerOnly);
}

} // namespace ZUB::PayFiles
