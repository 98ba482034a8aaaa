/*
 * Converts an order to a JSON record and back, and describes orders and the pay configuration as
 * text. Both conversions walk the table kStoredFields, so what is written and what is read cannot
 * drift apart. The descriptions replace the pay token, the private key and the PayPal secret by a
 * mask. The pay configuration itself is one optional value shared by the whole program.
 */
#include "sdk/pay/BuyItemInfo.h"

#include "base/text/Format.h"
#include "sdk/util/Secrets.h"

#include <initializer_list>
#include <utility>

namespace ZUB {
namespace {

// An empty secret stays empty, so the text still tells whether one was set.
std::string Masked(const std::string& secret)
{
    return secret.empty() ? "" : std::string(Secrets::kMask);
}

/// The written key and the key that older readers looked for. Read back under the key it was written with: a stored
/// order otherwise came back without its price, currency and product name.
struct Field
{
    const char* Key;
    const char* OtherKey;
    std::string BuyItemInfo::* Member;
};

// A new stored field needs just a row here. The keys are part of the records already stored: after
// renaming one, put the former name in the second column, or older orders lose that value.
// PrepayInfo has no row and is not carried over.
constexpr std::initializer_list<Field> kStoredFields = {
    {"ClientID", nullptr, &BuyItemInfo::ClientID},
    {"AccountID", nullptr, &BuyItemInfo::AccountID},
    {"ServerID", nullptr, &BuyItemInfo::ServerID},
    {"Provider", nullptr, &BuyItemInfo::Provider},
    {"PayToken", nullptr, &BuyItemInfo::PayToken},
    {"ProductID", nullptr, &BuyItemInfo::ProductID},
    {"Quantity", nullptr, &BuyItemInfo::Quantity},
    {"CPProduct", nullptr, &BuyItemInfo::CPProduct},
    {"CharacterID", nullptr, &BuyItemInfo::CharacterID},
    {"ExtensionInfo", nullptr, &BuyItemInfo::ExtensionInfo},
    {"ShopProductKey", nullptr, &BuyItemInfo::ShopProductKey},
    {"price", "Price", &BuyItemInfo::Price},
    {"currency", "Currency", &BuyItemInfo::Currency},
    {"productName", "ProductName", &BuyItemInfo::ProductName},
};

} // namespace

JsonObject BuyItemInfo::DictFromBuyItemInfo(const BuyItemInfo& info)
{
    JsonObject record;
    for (const Field& field : kStoredFields) {
        // Writes under the first key only; the second serves reading alone.
        record[field.Key] = info.*field.Member;
    }
    return record;
}

BuyItemInfo BuyItemInfo::DictToBuyItemInfo(const Json& record)
{
    BuyItemInfo info;
    for (const Field& field : kStoredFields) {
        const Json* value = record.Find(field.Key);
        // A record with just "Price" still fills the price. If "price" is there and not null, it
        // wins and "Price" is not looked at.
        if ((!value || value->IsNull()) && field.OtherKey) {
            value = record.Find(field.OtherKey);
        }
        // A field found under neither key becomes empty, so a record that lacks some fields still
        // loads.
        info.*field.Member = value ? value->Text() : "";
    }
    return info;
}

std::string BuyItemInfo::ToString() const
{
    // The numbers refer to the arguments by position, so an argument added in the middle shifts
    // the ones after it.
    return Format("ClientID: {0}, AccountID: {1}, ServerID: {2}, Provider: {3}, PayToken: {4}, ProductID: {5}, "
                  "Quantity: {6}, CPProduct: {7}, CharacterID: {8}, ExtensionInfo: {9}, ShopProductKey: {10}, "
                  "PrepayInfo: {11}, ProductName: {12}, Currency: {13}, Price: {14}",
                  ClientID, AccountID, ServerID, Provider, Masked(PayToken), ProductID, Quantity, CPProduct,
                  CharacterID, ExtensionInfo, ShopProductKey, PrepayInfo, ProductName, Currency, Price);
}

// Empty until a caller assigns through the returned reference, so readers must allow for no value,
// as AggregatePay::CashierUrl does.
std::optional<PayConfig>& PayConfig::sPayConfig()
{
    static std::optional<PayConfig> config;
    return config;
}

std::string PayConfig::ToString() const
{
    // The app and client IDs are shown in full; the two secrets go through Masked.
    return Format("PayEnvironment: {0}, AliPayAppId: {1}, AliPayPrivateKey: {2}, PaypalClientId: {3}, "
                  "PaypalSecret: {4}, WechatAppId: {5}",
                  PayEnvironment, AliPayAppId, Masked(AliPayPrivateKey), PaypalClientId, Masked(PaypalSecret),
                  WechatAppId);
}

} // namespace ZUB
