/*
 * Checks how payment data is stored, read back and priced, using plain values and fake Java
 * objects in place of a store. FullInfo supplies an order for the round trip through a dictionary,
 * while Phase and Subscription build the product details that GoogleBillingClient turns into an
 * entry. The cache test runs on a single file, so its saves, reads and deletion depend on their
 * order.
 */
#include "base/files/File.h"
#include "engine/java/JavaObject.h"
#include "sdk/android/JavaArrayList.h"
#include "sdk/pay/BuyItemInfo.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/pay/ZubProductList.h"
#include "sdk/pay/gplay/GoogleBillingClient.h"
#include "sdk/util/GlobalUtil.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace ZUB {
namespace {

using PayRecords = test::CoreTest;

BuyItemInfo FullInfo()
{
    BuyItemInfo info;
    info.ClientID = "q7:1.0";
    info.AccountID = "100001";
    info.PayToken = "pay-token-0123456789";
    info.ProductID = "q7.pearls.chest";
    // Left empty on purpose: the order's text must still show the field's name with nothing after
    // it.
    info.Quantity = "";
    info.Price = "4.99";
    info.Currency = "USD";
    info.ProductName = "A chest";
    // This field and UrlScheme are filled so that finding them empty after the round trip proves
    // that the dictionary does not carry them.
    info.PrepayInfo = "{}";
    info.UrlScheme = "ab";
    return info;
}

TEST_F(PayRecords, AnOrderRecordKeepsEveryStoredFieldUnderEitherSpellingAndItsTextHidesThePayToken)
{
    const BuyItemInfo info = FullInfo();
    const JsonObject record = BuyItemInfo::DictFromBuyItemInfo(info);
    EXPECT_EQ(record.at("price").Text(), "4.99");
    const BuyItemInfo back = BuyItemInfo::DictToBuyItemInfo(Json(record));
    EXPECT_EQ(back.Price, "4.99");
    EXPECT_EQ(back.Currency, "USD");
    EXPECT_EQ(back.ProductName, "A chest");
    EXPECT_EQ(back.PayToken, info.PayToken);
    EXPECT_TRUE(back.PrepayInfo.empty());
    EXPECT_TRUE(back.UrlScheme.empty());
    // The record above is written with the key "price", but the reader takes "Price" as well.
    EXPECT_EQ(BuyItemInfo::DictToBuyItemInfo(Json::Object({{"Price", "1.99"}})).Price, "1.99");

    const std::string text = info.ToString();
    EXPECT_EQ(text.find(info.PayToken), std::string::npos);
    EXPECT_NE(text.find(", Quantity: , CPProduct: "), std::string::npos);
    PayConfig config;
    config.PaypalSecret = "paypal-secret-text";
    EXPECT_EQ(config.ToString().find("paypal-secret-text"), std::string::npos);
    config.PayEnvironment = "live";
    EXPECT_FALSE(config.IsLive());
}

TEST_F(PayRecords, ThePaymentCacheKeepsOnePaymentPerOrderAndItsTokensSealed)
{
    const std::string path = GlobalUtil::sChannelCompletePaymentPath();
    // Both payments have the same order id and differ only in "x", so the value of "x" read back
    // tells which of them the cache kept.
    const PayFiles::Payment first{{"order_id", "Q7P1"}, {"purchase_token", "token-of-the-store-0001"}, {"x", "1"}};
    const PayFiles::Payment again{{"order_id", "Q7P1"}, {"purchase_token", "token-of-the-store-0001"}, {"x", "2"}};
    EXPECT_TRUE(SDKPayV3::SaveCompletePayment(path, first));
    EXPECT_TRUE(SDKPayV3::SaveCompletePayment(path, again));
    EXPECT_TRUE(SDKPayV3::SaveCompletePayment(path, {{"order_id", "Q7P2"}}));
    const auto payments = PayFiles::ReadPayments(path);
    ASSERT_TRUE(payments);
    ASSERT_EQ(payments->size(), 2U);
    // Saving Q7P1 again replaced the first payment in its place, so three saves leave two
    // payments. The token comes back readable from ReadPayments, while the raw text of the file
    // does not contain it.
    EXPECT_EQ(payments->front(), again);
    EXPECT_EQ(File::ReadText(path).find("token-of-the-store-0001"), std::string::npos);

    // The order id is enough to delete a payment; the token and "x" need not be given. Q7P2
    // remains.
    SDKPayV3::DeleteCompletePayment(path, {{"order_id", "Q7P1"}});
    EXPECT_EQ(PayFiles::ReadPayments(path)->size(), 1U);
    // Both texts are valid JSON but neither is accepted as a cache: one is an object with version
    // 2, the other a bare array.
    EXPECT_FALSE(PayFiles::ParsePayments(R"({"version": 2, "payments": []})"));
    EXPECT_FALSE(PayFiles::ParsePayments(R"([{"order_id": "Q7P1"}])"));
}

TEST_F(PayRecords, ABuyListKeysItsEntriesByTheGamesProductId)
{
    const auto parsed = ZubProductList::Parse(
        R"({"buy_list": [{"cp_product": "a"}, {"cp_product": ""}, {"cp_product": "a", "v": 2}],
            "subscription_buy_list": [{"cp_product": "a", "s": 1}]})");
    ASSERT_EQ(parsed.Code, PayCode::IAS_SUCCESS);
    // Three entries shrink to one: the empty product id is dropped, and the second "a" replaces
    // the first, which leaves "v" at 2.
    EXPECT_EQ(parsed.List->InAppProductList->size(), 1U);
    EXPECT_EQ(parsed.List->FindInAppProduct("a")->Get("v").IntOr(0), 2);
    // Both lists have an "a", and only the one in "buy_list" has "v", so a result of 2 shows that
    // the in-app product is found before the subscription.
    EXPECT_EQ(parsed.List->FindProduct("a")->Get("v").IntOr(0), 2);
    EXPECT_EQ(ZubProductList::Parse(R"({"buy_list": []})").Code, PayCode::IAS_SUCCESS);
    // Two empty lists together are an error, although an empty "buy_list" on its own is accepted.
    EXPECT_EQ(ZubProductList::Parse(R"({"buy_list": [], "subscription_buy_list": []})").Code,
              PayCode::IAS_ERROR_JSON_ERROR);
    EXPECT_EQ(ZubProductList::Parse(R"({"buy_list": [3]})").Code, PayCode::IAS_ERROR_JSON_ERROR);
    EXPECT_EQ(ZubProductList::Parse("").Code, PayCode::IAS_ERROR_UNKNOWN_ERROR);
}

// The amount is in millionths of the currency unit, so 4990000 stands for 4.99. The lambdas copy
// their values because the object is used after this function has returned.
JavaObject Phase(int64_t micros, const std::string& price)
{
    return JavaObject("ProductDetails$PricingPhase")
        .Define("getPriceAmountMicros", [micros] { return micros; })
        .Define("getPriceCurrencyCode", [] { return std::string("USD"); })
        .Define("getFormattedPrice", [price] { return price; })
        .Define("getBillingPeriod", [] { return std::string("P1M"); })
        .Define("getRecurrenceMode", [] { return int64_t{1}; })
        .Define("getBillingCycleCount", [] { return int64_t{0}; });
}

JavaObject Subscription(std::vector<JavaValue> offers)
{
    return JavaObject("ProductDetails")
        .Define("getProductId", [] { return std::string("q7.pass"); })
        .Define("getProductType", [] { return std::string("subs"); })
        .Define("getSubscriptionOfferDetails", [offers] { return JavaArrayList::New(offers); });
}

TEST_F(PayRecords, ASubscriptionIsPricedFromItsFirstOfferAndOneWithoutAnyOfferBreaksTheAnswer)
{
    const JavaObject phases = JavaObject("PricingPhases").Define("getPricingPhaseList", [] {
        return JavaArrayList::New({JavaValue(Phase(0, "Free")), JavaValue(Phase(4990000, "$4.99"))});
    });
    const JavaObject offer =
        JavaObject("ProductDetails$SubscriptionOfferDetails").Define("getPricingPhases", [phases] { return phases; });
    // The offer has a free phase followed by a paid one. The paid phase gives the formatted price
    // and the free one the discount price, so the two must not be mixed up when phases are read.
    const PayEntry entry = GoogleBillingClient::EntryOf(Subscription({JavaValue(offer)}), nullptr);
    EXPECT_EQ(entry->Get("formatted_price").Text(), "$4.99");
    EXPECT_EQ(entry->Get("discount_price").Text(), "Free");
    EXPECT_EQ(entry->Get("original_data").Size(), 2U);

    // An empty offer list raises an exception instead of giving an entry without a price.
    EXPECT_THROW(GoogleBillingClient::EntryOf(Subscription({}), nullptr), std::exception);
}

} // namespace
} // namespace ZUB
