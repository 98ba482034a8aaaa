/*
 * Runs a whole sandbox in the test's own process and drives its shop over HTTP as a client would:
 * sign in, create an order, then hand in a signed purchase for it. Each start signs in afresh, and
 * the token it gets goes with the later posts. The data folder outlives the sandboxes, so a second
 * start shows what was really saved. Purchases are signed here with the key that the running
 * service gives out, which lets the test make both good and forged ones.
 */
#include "sandbox/services/PayService.h"
#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "engine/http/Http.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <memory>

namespace sandbox {
namespace {

using engine::HttpMethod;
using engine::HttpRequest;

class PayServiceTest : public test::CoreTest
{
protected:
    PayServiceTest() { Start(); }

    void Start()
    {
        // The old sandbox must be gone before the new one opens the same folder; assignment alone
        // would build the new one while the old still ran.
        Box.reset();
        Box = std::make_unique<Sandbox>(SandboxOptions{.DataFolder = Path::Combine(Data.Root(), "sandbox")});
        Token = SignIn();
    }

    /// The character token of the device's character, as the SDK's log-in gets it.
    std::string SignIn()
    {
        HttpRequest login{.Url = Box->Http().Url("/authorize/anonymous"), .Method = HttpMethod::Post};
        login.AddField("client_id", "q7:test");
        login.AddField("user", "anonymous:device@q7");
        login.AddField("password", "secret");
        // The empty token makes Send add no header. The two requests after this one carry the
        // account's token, which they set themselves, and only the last answer holds the
        // character's.
        const std::string account = Send(login, "").At("jwt").AsString();
        HttpRequest query{.Url = Box->Http().Url("/characters/query/or/create")};
        query.Headers.Set("Authorization", "Bearer " + account);
        const std::string id = Send(query, "").At("characters").AsArray().at(0).At("character_id").AsString();
        HttpRequest authorize{.Url = Box->Http().Url("/authorize/character"), .Method = HttpMethod::Post};
        authorize.Headers.Set("Authorization", "Bearer " + account);
        authorize.AddField("current_character_id", id);
        return Send(authorize, "").At("jwt").AsString();
    }

    Json Send(HttpRequest request, const std::string& token)
    {
        if (!token.empty()) {
            request.Headers.Set("Authorization", "Bearer " + token);
        }
        const engine::HttpResponse response = engine::Http::SendBlocking(request);
        // An answer that is not JSON becomes its bare status code, so a failed request still
        // yields a value to compare.
        return Json::TryParse(response.Text()).value_or(Json(response.StatusCode));
    }

    Json Post(const std::string& path, const OrderedMap<std::string, std::string>& fields)
    {
        HttpRequest request{.Url = Box->Http().Url(path), .Method = HttpMethod::Post};
        for (const auto& [name, value] : fields) {
            request.AddField(name, value);
        }
        return Send(request, Token);
    }

    /// The store's purchase JSON for an order, and the verification's payload of it, signed with `key`.
    std::string Payload(const std::string& orderId, const std::string& key, const std::string& clientOrderId = "")
    {
        // The purchase token is fixed, so every payload describes one and the same purchase,
        // whichever order it names.
        const std::string token = "tok-1";
        const std::string iap = Json::Object({{"orderId", "GPA.1-" + token},
                                              {"productId", "q7.pearls.chest"},
                                              {"purchaseState", 0},
                                              {"purchaseToken", token},
                                              {"obfuscatedProfileId", orderId}})
                                    .Dump();
        std::string signature = ToBase64(HmacSha256(AsBytes(key), AsBytes(iap)));
        // Base64 uses three characters that a form would misread. A 32-byte hash gives 44
        // characters, the last of them "=", so the signature always ends in "%3d".
        signature = Replace(Replace(Replace(signature, "+", "%2b"), "/", "%2f"), "=", "%3d");
        // Only this outer id follows clientOrderId; the signed JSON keeps orderId, so the two can
        // disagree under a valid signature.
        const std::string text = "client_order_id=" + (clientOrderId.empty() ? orderId : clientOrderId) +
                                 "&for_user=1&server_id=1&product_id=q7.pearls.chest" + "&env=&iap_data=" + iap +
                                 "&signature=" + signature;
        return ToBase64(AsBytes(text));
    }

    Json Honour(const std::string& orderId, const std::string& payload)
    {
        return Post("/order/honour/ext", {{"pay_token", "pay-token-1"}, {"payload", payload}, {"order_id", orderId}});
    }

    std::string CreateOrder()
    {
        return Post("/clientorder/create", {{"provider", "gplay"},
                                            {"pay_token", "pay-token-1"},
                                            {"product_id", "q7.pearls.chest"},
                                            {"cp_product", "q7.pearls.chest"}})
            .Get("order_id")
            .Text();
    }

    // Declared before Box, so it is destroyed after the sandbox that uses it.
    TemporaryFolder Data;
    std::unique_ptr<Sandbox> Box;
    std::string Token;
};

TEST_F(PayServiceTest, AnOrderOutlastsARestartAndIsHonouredOnceForTheStoresOwnPurchase)
{
    EXPECT_EQ(Send({.Url = Box->Http().Url("/buylist")}, "other").Get("error_code").IntOr(0), 401);
    const Json buyList = Send({.Url = Box->Http().Url("/buylist")}, Token);
    ASSERT_EQ(buyList.At("buy_list").Size(), 3U);
    for (const char* key : {"channel", "product_id", "formatted_price", "cp_product", "name", "price", "currency",
                            "quantity", "category", "times_limit", "open_time", "close_time", "r1", "r5"}) {
        EXPECT_TRUE(buyList.At("buy_list").At(0).Contains(key)) << key;
    }
    const std::string order = CreateOrder();
    ASSERT_GE(order.size(), 2U);
    // A copy, since the next start destroys the service it came from.
    const std::string key = Box->Get<PayService>().StoreKey();

    Start();
    EXPECT_EQ(Box->Get<PayService>().StoreKey(), key);
    // The default of -1 keeps an answer without a code from passing as success, which is 0. Both
    // refusals come before the good purchase, which shows that they leave the order open.
    EXPECT_EQ(Honour(order, Payload(order, "a forged key")).Get("error_code").IntOr(-1), PayService::kForged);
    EXPECT_EQ(Honour(order, Payload("Q7P999", key)).Get("error_code").IntOr(-1), PayService::kNoSuchOrder);
    EXPECT_EQ(Honour(order, Payload(order, key)).Get("error_code").IntOr(-1), 0);
    EXPECT_EQ(Honour(order, Payload(order, key)).Get("error_code").IntOr(-1), PayService::kAlreadyHonoured);

    // The same purchase for another order is a replay; a cancel leaves an honoured order honoured.
    const std::string next = CreateOrder();
    // The signed part is byte for byte the one already honoured, so its signature holds and only
    // the order beside it differs.
    const std::string replayed = Payload(order, key, next);
    EXPECT_EQ(Honour(next, replayed).Get("error_code").IntOr(-1), PayService::kForged);
    EXPECT_EQ(Post("/cancel/clientorder", {{"order_id", order}}).Get("error_code").IntOr(-1), 0);
    // Read back after another start, the counts come from saved data: neither the repeat nor the
    // replay added to them.
    Start();
    const std::vector<PayService::Order> orders = Box->Get<PayService>().Orders();
    ASSERT_EQ(orders.size(), 2U);
    EXPECT_EQ(orders[0].State, "honoured");
    EXPECT_EQ(orders[0].Honours, 1);
    EXPECT_EQ(orders[1].Honours, 0);
}

} // namespace
} // namespace sandbox
