/*
 * Sells the entries of a buy list as orders and honours an order once its purchase is verified. An
 * order starts as "created" in CreateOrder and moves to "cancelled" or "honoured". Honour picks
 * the check for the provider, and each check ends in HonourOnce, which ties the purchase token to
 * the order. Routes that create, cancel or honour go through Saved, so pay.json is written along
 * with them. Load must come first at start, because it restores the signing key, the id counter
 * and the orders. Route handlers use the members directly; the public accessors go through
 * HttpHost::Run.
 */
#include "sandbox/services/PayService.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/files/SavedRoutes.h"
#include "sandbox/http/HttpHost.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace sandbox {
namespace {

/// An order's id is this and its number.
constexpr std::string_view kOrderPrefix = "Q7P";

Response Unauthorised()
{
    Response response = Response::Code(401, "the character token is not valid");
    // Other refusals carry their code in the body only; a bad character token also gets the HTTP
    // status 401.
    response.Status = 401;
    return response;
}

/// Undoes the escaping of the client's URL escaper: "+" for a blank and "%xx" for other bytes.
std::string Unescape(std::string_view text)
{
    // Signatures arrive escaped and are compared as Base64 text, whose "+", "/" and "=" the
    // escaping changes: "a%2Bb%3D" becomes "a+b=" here. Without this step a good signature would
    // not match.
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // A "%" counts as an escape only with two more characters after it, so a lone "%" or
            // "%2" at the end stays as it is. So does a "%" whose next characters are not
            // hexadecimal, as in "%zz".
            unsigned value = 0;
            if (std::sscanf(std::string(text.substr(i + 1, 2)).c_str(), "%2x", &value) == 1) {
                plain += static_cast<char>(value);
                i += 2;
            } else {
                plain += text[i];
            }
        } else {
            plain += text[i];
        }
    }
    return plain;
}

/// The value of `name` in a text of "name=value" pairs. The purchase JSON stands in it as it is, so that value is
/// taken from its name up to the pair that the client writes after it.
std::string PairValue(const std::string& text, const std::string& name, const std::string& next)
{
    // From iap_data={"a":"b&c"}&signature=x, the name "iap_data" with the next name "signature"
    // gives {"a":"b&c"}: the value starts at 9 and ends at 20, where "&signature=" begins.
    // Splitting at each "&" would cut the JSON apart. A missing name gives "", and a missing or
    // empty `next` takes the rest of the text.
    const std::string key = name + "=";
    size_t start = text.starts_with(key) ? 0 : text.find("&" + key);
    if (start == std::string::npos) {
        return "";
    }
    // At the very front only the key is skipped; further on, the "&" that the search found before
    // it is skipped as well.
    start += text.starts_with(key) && start == 0 ? key.size() : key.size() + 1;
    const size_t end = next.empty() ? std::string::npos : text.find("&" + next + "=", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Json OrderJson(const PayService::Order& order)
{
    // Load reads these same names back. A name changed here alone would load as an empty or
    // default value from then on.
    return Json::Object({{"id", order.Id},
                         {"account_id", order.AccountId},
                         {"character_id", order.CharacterId},
                         {"provider", order.Provider},
                         {"pay_token", order.PayToken},
                         {"product_id", order.ProductId},
                         {"cp_product", order.CpProduct},
                         {"server_id", order.ServerId},
                         {"ext_info", order.ExtInfo},
                         {"state", order.State},
                         {"purchase_token", order.PurchaseToken},
                         {"honours", order.Honours},
                         {"wechat_paid", order.IsWechatPaid}});
}

} // namespace

PayService::PayService(Sandbox& sandbox)
    : m_Sandbox(sandbox), m_StoreKey(ToHex(SecureRandomBytes(16))), m_BuyList(DefaultBuyList())
{
    // Load creates m_File and may replace it with a second object, so the reference for the
    // retries can only be taken after it. The key made in the initialiser list stays in use only
    // when the file holds none.
    Load();
    // What a route changes is in the file before its answer; when the disk refuses, the answer is a 503 and the
    // change is saved at the next tick that the disk takes it.
    RetryAtEachTick(sandbox, *m_File);
    HttpHost& http = sandbox.Http();
    http.Get("/buylist", [this](const Request& request) { return BuyList(request); });
    http.Post("/clientorder/create", Saved([this](const Request& request) { return CreateOrder(request); }));
    http.Post("/cancel/clientorder", Saved([this](const Request& request) { return Cancel(request); }));
    http.Post("/order/honour/ext", Saved([this](const Request& request) { return Honour(request); }));
    http.Post("/order/honour/ext/without/paytoken",
              Saved([this](const Request& request) { return HonourWithoutPayToken(request); }));
    http.Post("/order/payment/state/upload", [this](const Request& request) { return PaymentState(request); });
    http.Post("/order/exception/upload", [this](const Request& request) { return ExceptionUpload(request); });
    http.Get("/unpaid/clientorder", [this](const Request& request) { return Unpaid(request); });
    http.Get("/wxpay/order", [this](const Request& request) { return TradeState(request); });
}

std::vector<Json> PayService::DefaultBuyList()
{
    // Both product_id and cp_product are set to the same id. They are the two fields that
    // CreateOrder compares; the rest is passed on to the client as it stands.
    const auto entry = [](const std::string& id, const std::string& name, double price, const std::string& formatted,
                          int quantity) {
        return Json::Object({{"channel", "gplay"},
                             {"product_id", id},
                             {"formatted_price", formatted},
                             {"cp_product", id},
                             {"name", name},
                             {"price", price},
                             {"currency", "USD"},
                             {"quantity", quantity},
                             {"category", "pearls"},
                             {"times_limit", 0},
                             {"open_time", "2026-01-01 00:00:00"},
                             {"close_time", "2030-01-01 00:00:00"},
                             {"r1", ""},
                             {"r2", ""},
                             {"r3", ""},
                             {"r4", ""},
                             {"r5", ""}});
    };
    return {entry("q7.pearls.small", "A handful of pearls", 0.99, "US$0.99", 60),
            entry("q7.pearls.chest", "A chest of pearls", 4.99, "US$4.99", 330),
            entry("q7.pearls.hoard", "A hoard of pearls", 19.99, "US$19.99", 1400)};
}

std::string PayService::StoreKey() const
{
    std::string key;
    // The copy is made inside Run, as in the other accessors here, because the route handlers work
    // on the same members.
    m_Sandbox.Http().Run([&] { key = m_StoreKey; });
    return key;
}

void PayService::SetBuyList(std::vector<Json> entries)
{
    m_Sandbox.Http().Run([&] { m_BuyList = std::move(entries); });
}

std::vector<PayService::Order> PayService::Orders() const
{
    std::vector<Order> orders;
    m_Sandbox.Http().Run([&] { orders = m_Orders; });
    return orders;
}

std::vector<Json> PayService::PaymentStates() const
{
    std::vector<Json> states;
    m_Sandbox.Http().Run([&] { states = m_PaymentStates; });
    return states;
}

void PayService::SetTradeStates(std::vector<std::string> states)
{
    m_Sandbox.Http().Run([&] { m_TradeStates = std::move(states); });
}

Response PayService::TradeState(const Request& request)
{
    if (!IsCharacter(request)) {
        return Unauthorised();
    }
    // Each accepted request uses up one prepared state, even when its order is unknown. After
    // SetTradeStates({"NOTPAY", ""}) the first answer says "NOTPAY", the second has no
    // "trade_state" at all, and the third says "SUCCESS".
    std::string state = "SUCCESS";
    if (!m_TradeStates.empty()) {
        state = m_TradeStates.front();
        m_TradeStates.erase(m_TradeStates.begin());
    }
    const std::string orderId = request.Param("out_trade_no");
    if (const auto order = std::ranges::find(m_Orders, orderId, &Order::Id); order != m_Orders.end()) {
        // Once paid, an order stays paid, whatever later states say. VerifyWechat relies on this
        // flag alone.
        order->IsWechatPaid = order->IsWechatPaid || state == "SUCCESS";
    }
    Json answer = Json::Object({{"out_trade_no", orderId}});
    if (!state.empty()) {
        answer.Set("trade_state", state);
    }
    return Response::Of(answer);
}

std::vector<std::string> PayService::Refusals() const
{
    std::vector<std::string> refusals;
    m_Sandbox.Http().Run([&] { refusals = m_Refusals; });
    return refusals;
}

bool PayService::IsCharacter(const Request& request) const
{
    return m_Sandbox.Get<AccountService>().CharacterOf(request).has_value();
}

Response PayService::BuyList(const Request& request) const
{
    if (!IsCharacter(request)) {
        return Unauthorised();
    }
    return Response::Of(Json::Object({{"buy_list", Json::ArrayOf(m_BuyList)}}));
}

Response PayService::CreateOrder(const Request& request)
{
    const auto character = m_Sandbox.Get<AccountService>().CharacterOf(request);
    if (!character) {
        return Unauthorised();
    }
    const std::string cpProduct = request.Param("cp_product");
    // Both ids must match within one entry; the cp_product of one entry with the product_id of
    // another is not sold.
    const bool isSold = std::ranges::any_of(m_BuyList, [&](const Json& entry) {
        return entry.Get("cp_product").Text() == cpProduct &&
               entry.Get("product_id").Text() == request.Param("product_id");
    });
    if (!isSold) {
        return Response::Code(kNoSuchProduct, "no such product: " + cpProduct);
    }
    // Number 12 gives the id "Q7P12". Load takes the same prefix off again to keep such numbers
    // from being given out twice.
    Order order{.Id = std::string(kOrderPrefix) + std::to_string(m_Sandbox.Ids(IdKind::Order).Next()),
                .AccountId = character->first,
                .CharacterId = character->second,
                .Provider = request.Param("provider"),
                .PayToken = request.Param("pay_token"),
                .ProductId = request.Param("product_id"),
                .CpProduct = cpProduct,
                .ServerId = request.Param("server_id"),
                .ExtInfo = request.Param("ext_info")};
    m_Orders.push_back(order);
    return Response::Of(Json::Object({{"order_id", order.Id}, {"prepay_info", ""}}));
}

Response PayService::Cancel(const Request& request)
{
    if (!IsCharacter(request)) {
        return Unauthorised();
    }
    const auto order = std::ranges::find(m_Orders, request.Param("order_id"), &Order::Id);
    if (order == m_Orders.end()) {
        return Response::Code(kNoSuchOrder, "no such order");
    }
    // Each purchase cancels the order before it, which may have been honoured meanwhile: that one stays honoured.
    if (order->State == "created") {
        order->State = "cancelled";
    }
    // Cancelling again, or cancelling an honoured order, also answers 0 and changes nothing.
    return Response::Code(0);
}

Response PayService::Refuse(int code, const std::string& message, const std::string& orderId)
{
    // Only verifications come through here, so a refused create or cancel does not show up in
    // Refusals(). An unknown order Q7P99 is listed as "5002 Q7P99"; the message goes to the client
    // alone.
    m_Refusals.push_back(std::to_string(code) + " " + orderId);
    return Response::Code(code, message);
}

Response PayService::Verify(const std::string& orderId, const std::string& payToken, bool checkPayToken,
                            const std::string& iapData, const std::string& signature)
{
    const auto order = std::ranges::find(m_Orders, orderId, &Order::Id);
    if (order == m_Orders.end()) {
        return Refuse(kNoSuchOrder, "no such order", orderId);
    }
    // The HMAC-SHA256 covers the purchase text exactly as it was received. Parsing the JSON and
    // writing it out again before this point could change blanks or the order of members, and the
    // signature would no longer match.
    const std::string expected = ToBase64(HmacSha256(AsBytes(m_StoreKey), AsBytes(iapData)));
    const std::optional<Json> purchase = Json::TryParse(iapData);
    // The order of the conditions matters: `purchase` is looked into only once it is known to hold
    // a value.
    if (signature != expected || !purchase || !purchase->IsObject()) {
        return Refuse(kForged, "the purchase is not signed by the store", orderId);
    }
    // The signature proves only that the store made the purchase; these fields tie it to this
    // order and its product. The pay token is compared only when the caller has one to offer,
    // which HonourWithoutPayToken does not.
    if ((checkPayToken && payToken != order->PayToken) || purchase->Get("obfuscatedProfileId").Text() != order->Id ||
        purchase->Get("productId").Text() != order->ProductId || !purchase->Get("orderId").Text().starts_with("GPA.")) {
        return Refuse(kForged, "the purchase belongs to another order", orderId);
    }
    // Only 0 counts as paid. A purchase without the field reads as -1 and is refused.
    if (purchase->Get("purchaseState").IntOr(-1) != 0) {
        return Refuse(kNotPaid, "the purchase is not paid", orderId);
    }
    return HonourOnce(*order, purchase->Get("purchaseToken").Text());
}

Response PayService::VerifyFlexion(const std::string& orderId, const std::string& receipt, const std::string& signature)
{
    const auto order = std::ranges::find(m_Orders, orderId, &Order::Id);
    if (order == m_Orders.end()) {
        return Refuse(kNoSuchOrder, "no such order", orderId);
    }
    const std::optional<Json> purchase = Json::TryParse(receipt);
    // Here the signed text is the receipt, and its developerPayload must be the order's id. The
    // purchase's "token" then serves as the token that is used up.
    if (signature != ToBase64(HmacSha256(AsBytes(m_StoreKey), AsBytes(receipt))) || !purchase ||
        purchase->Get("developerPayload").Text() != orderId) {
        return Refuse(kForged, "the purchase is not signed for this order", orderId);
    }
    return HonourOnce(*order, purchase->Get("token").Text());
}

Response PayService::VerifyChannel(const std::string& orderId, const std::string& iapData, const std::string& signature)
{
    const auto order = std::ranges::find(m_Orders, orderId, &Order::Id);
    if (order == m_Orders.end()) {
        return Refuse(kNoSuchOrder, "no such order", orderId);
    }
    const std::optional<Json> purchase = Json::TryParse(iapData);
    // For order Q7P12 the signed orderId must be "HW.Q7P12". That same value is then the purchase
    // token, so it differs from order to order.
    if (signature != ToBase64(HmacSha256(AsBytes(m_StoreKey), AsBytes(iapData))) || !purchase ||
        purchase->Get("orderId").Text() != "HW." + orderId) {
        return Refuse(kForged, "the purchase is not signed for this order", orderId);
    }
    return HonourOnce(*order, purchase->Get("orderId").Text());
}

Response PayService::VerifyWechat(const std::string& orderId)
{
    const auto order = std::ranges::find(m_Orders, orderId, &Order::Id);
    if (order == m_Orders.end()) {
        return Refuse(kNoSuchOrder, "no such order", orderId);
    }
    if (!order->IsWechatPaid) {
        return Refuse(kNotPaid, "WeChat has not reported the trade paid", orderId);
    }
    // There is no signed purchase in this case, so a token is made from the order's id, such as
    // "wechat:Q7P12". It gives HonourOnce and Load something to record.
    return HonourOnce(*order, "wechat:" + orderId);
}

Response PayService::HonourOnce(Order& order, const std::string& token)
{
    // This check comes before the state, so the two kinds of reuse get different codes. If token T
    // honoured Q7P1, sending T for Q7P2 gives 5001, while sending it again for Q7P1 passes here
    // and gives 5017 below.
    if (const auto used = m_UsedTokens.find(token); used != m_UsedTokens.end() && used->second != order.Id) {
        return Refuse(kForged, "the purchase honoured another order", order.Id);
    }
    // Only "honoured" stops an order. One that was cancelled in the meantime passes and becomes
    // honoured.
    if (order.State == "honoured") {
        return Refuse(kAlreadyHonoured, "the order is honoured already", order.Id);
    }
    // `order` refers to the element in m_Orders, so these changes are what Save writes. The token
    // is stored both in the order and in m_UsedTokens; the map is not saved, and Load rebuilds it
    // from the orders.
    order.State = "honoured";
    order.PurchaseToken = token;
    ++order.Honours;
    m_UsedTokens[token] = order.Id;
    return Response::Of(Json::Object({{"error_code", 0}, {"error_msg", ""}, {"need_remove_order", true}}));
}

Response PayService::Honour(const Request& request)
{
    if (!IsCharacter(request)) {
        return Unauthorised();
    }
    const std::optional<Bytes> payload = TryFromBase64(request.Param("payload"));
    if (!payload) {
        // The order's id stands inside the payload, so none is known yet and the refusal is listed
        // with an empty one.
        return Refuse(kForged, "the payload is no Base64", "");
    }
    const std::string text = ToText(*payload);
    const std::string provider = request.Param("provider");
    if (provider == "flexion") {
        // Each name passed as the end of a value reflects the order of the pairs in the payload.
        // In this one the signature stands before the receipt, and it is taken as it is, without
        // Unescape.
        return VerifyFlexion(PairValue(text, "client_order_id", "for_user"), PairValue(text, "receipt", "env"),
                             PairValue(text, "signature", "receipt"));
    }
    if (provider == "huaweihms") {
        // The signature is the last pair here, so it runs to the end of the text.
        return VerifyChannel(PairValue(text, "client_order_id", "for_user"), PairValue(text, "iap_data", "signature"),
                             Unescape(PairValue(text, "signature", "")));
    }
    if (provider == "weixinh5") {
        return VerifyWechat(PairValue(text, "order_id", ""));
    }
    // Any other provider, an empty one included, is checked as a store purchase with its pay
    // token.
    return Verify(PairValue(text, "client_order_id", "for_user"), request.Param("pay_token"), true,
                  PairValue(text, "iap_data", "signature"), Unescape(PairValue(text, "signature", "")));
}

Response PayService::HonourWithoutPayToken(const Request& request)
{
    if (!IsCharacter(request)) {
        return Unauthorised();
    }
    // Unlike the payload in Honour, iap_info is not Base64, and the order's id comes as a
    // parameter of its own. The empty pay token is never compared, since the flag after it is
    // false.
    const std::string info = request.Param("iap_info");
    return Verify(request.Param("order_id"), "", false, PairValue(info, "iap_data", "signature"),
                  Unescape(PairValue(info, "signature", "")));
}

Response PayService::PaymentState(const Request& request)
{
    if (!IsCharacter(request)) {
        return Unauthorised();
    }
    // The form is kept as it came, without looking up an order, and an order's state does not
    // depend on it.
    m_PaymentStates.push_back(Json::ObjectOf(request.Form));
    return Response::Code(0);
}

Response PayService::ExceptionUpload(const Request& request)
{
    if (!IsCharacter(request)) {
        return Unauthorised();
    }
    // The report itself is not kept; only the character token is checked.
    return Response::Code(0);
}

Response PayService::Unpaid(const Request& request) const
{
    const auto character = m_Sandbox.Get<AccountService>().CharacterOf(request);
    if (!character) {
        return Unauthorised();
    }
    Json orders = Json::Array();
    for (const Order& order : m_Orders) {
        // The account decides, not the character, so an order made by another character of the
        // same account is listed too. Cancelled and honoured orders are left out.
        if (order.AccountId == character->first && order.State == "created") {
            orders.Add(Json::Object({{"order_id", order.Id}}));
        }
    }
    return Response::Of(Json::Object({{"order_list", orders}}));
}

void PayService::Load()
{
    const std::string path = Path::Combine(m_Sandbox.DataFolder(), "pay.json");
    const std::optional<std::string> text = File::TryReadText(path);
    // The object is needed even when there is no file yet, because the constructor dereferences
    // m_File right after Load and Save writes through it.
    m_File = std::make_unique<SavedFile>(path);
    if (!text) {
        return;
    }
    const std::optional<Json> json = Json::TryParse(*text);
    // Gone on, the first save would write over every order, and the next orders would take the ids of those that
    // the clients still wait to have honoured. So the start stops, as on damaged accounts.
    if (!json || !json->IsObject()) {
        throw std::runtime_error(Format("The orders in {0} are damaged, so the sandbox does not start. Mend the file, "
                                        "or move it away to start with no orders",
                                        path));
    }
    // The saved key wins over the new one, so purchases signed before a restart still verify.
    m_StoreKey = json->Get("store_key").StringOr(m_StoreKey);
    m_Sandbox.Ids(IdKind::Order).HoldCounter(json->Get("last_order"), path, "last_order");
    const JsonArray& orders = json->Get("orders").Items();
    for (size_t i = 0; i < orders.size(); ++i) {
        const Json& entry = orders[i];
        // Names the place of a value in the file, such as "orders[0].account_id", for the calls
        // that take over its ids.
        const std::string at = Format("orders[{0}]", i);
        // A new order, account or character is none of those that an order names.
        m_Orders.push_back(
            {.Id = entry.Get("id").Text(),
             .AccountId = m_Sandbox.Ids(IdKind::Account).HoldId(entry.Get("account_id"), path, at + ".account_id"),
             .CharacterId = static_cast<int32_t>(
                 m_Sandbox.Ids(IdKind::Character).HoldId(entry.Get("character_id"), path, at + ".character_id")),
             .Provider = entry.Get("provider").Text(),
             .PayToken = entry.Get("pay_token").Text(),
             .ProductId = entry.Get("product_id").Text(),
             .CpProduct = entry.Get("cp_product").Text(),
             .ServerId = entry.Get("server_id").Text(),
             .ExtInfo = entry.Get("ext_info").Text(),
             .State = entry.Get("state").StringOr("created"),
             .PurchaseToken = entry.Get("purchase_token").Text(),
             .Honours = entry.Get("honours").IntOr(0),
             .IsWechatPaid = entry.Get("wechat_paid").BoolOr(false)});
        // This reference holds only until the next push_back, which may move the elements, so it
        // is taken anew in each round.
        const Order& order = m_Orders.back();
        m_Sandbox.Ids(IdKind::Order).HoldId(entry.Get("id"), kOrderPrefix, path, at + ".id");
        // Without this, a purchase that honoured an order before the restart could honour a second
        // one after it. Orders not yet honoured have no token and must stay out, or they would all
        // share the entry for "".
        if (!order.PurchaseToken.empty()) {
            m_UsedTokens[order.PurchaseToken] = order.Id;
        }
    }
    m_File = std::make_unique<SavedFile>(path, *text);
}

bool PayService::Save()
{
    // The whole file is built anew at each save. The buy list, payment states, refusals and
    // prepared trade states are not in it, so they do not outlast a restart.
    Json orders = Json::Array();
    for (const Order& order : m_Orders) {
        orders.Add(OrderJson(order));
    }
    return m_File->Write(
        Json::Object(
            {{"store_key", m_StoreKey}, {"last_order", m_Sandbox.Ids(IdKind::Order).Last()}, {"orders", orders}})
            .DumpIndented());
}

HttpHost::Handler PayService::Saved(std::function<Response(const Request&)> route)
{
    // One Save serves all four routes that the constructor wraps; it writes every order, whichever
    // of them the route changed.
    return AnswerOnceSaved([this] { return Save(); }, kNotSaved, "the orders cannot be saved", std::move(route));
}

} // namespace sandbox
