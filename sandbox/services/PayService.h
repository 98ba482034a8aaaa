#pragma once

#include "base/json/Json.h"
#include "sandbox/Service.h"
#include "sandbox/files/SavedFile.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/http/HttpMessages.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

/// The pay service: the buy list, orders, their payment states, cancels and the verification that honours an order.
/// It keeps its orders in the data folder, honours each order once, and refuses a verification that the store did not
/// sign, that belongs to another order, or that was used before. Character tokens of the account service open it.
/// Any thread may call it.
///
/// A refusal is a 200 answer whose body holds "error_code" and "error_msg", as the client expects of these services.
/// What an order's route changes is saved before it is answered; when that fails the answer is a 503, the change is
/// kept, and saving it is tried again at each tick of the game host.
class PayService : public Service
{
public:
    static constexpr int kNoSuchProduct = 5010;
    static constexpr int kNoSuchOrder = 5002;
    static constexpr int kForged = 5001;
    static constexpr int kNotPaid = 5016;
    static constexpr int kAlreadyHonoured = 5017;
    /// With a 503: what the request changed is not saved yet.
    static constexpr int kNotSaved = 5000;

    struct Order
    {
        std::string Id;
        int64_t AccountId = 0;
        int32_t CharacterId = 0;
        std::string Provider;
        std::string PayToken;
        std::string ProductId;
        std::string CpProduct;
        std::string ServerId;
        std::string ExtInfo;
        /// "created", "cancelled" or "honoured".
        std::string State = "created";
        /// The store's purchase token that honoured it.
        std::string PurchaseToken;
        int Honours = 0;
        /// WeChat reported the trade paid.
        bool IsWechatPaid = false;
    };

    explicit PayService(Sandbox& sandbox);

    /// The key with which the store's purchases are signed, made at start.
    std::string StoreKey() const;
    /// The entries of the buy list.
    void SetBuyList(std::vector<Json> entries);
    static std::vector<Json> DefaultBuyList();

    std::vector<Order> Orders() const;
    /// The payment states that the client reported, oldest first: the form fields of each.
    std::vector<Json> PaymentStates() const;
    /// The WeChat trade states that the next status requests answer, one each; after them "SUCCESS".
    void SetTradeStates(std::vector<std::string> states);
    /// The verifications that were refused, oldest first, as "error_code order_id".
    std::vector<std::string> Refusals() const;

private:
    Response BuyList(const Request& request) const;
    Response CreateOrder(const Request& request);
    Response Cancel(const Request& request);
    Response Honour(const Request& request);
    Response HonourWithoutPayToken(const Request& request);
    Response PaymentState(const Request& request);
    Response Unpaid(const Request& request) const;
    Response ExceptionUpload(const Request& request);
    Response TradeState(const Request& request);
    /// Checks the store's purchase and honours the order once.
    Response Verify(const std::string& orderId, const std::string& payToken, bool checkPayToken,
                    const std::string& iapData, const std::string& signature);
    /// The Flexion store signs its receipt, which names the order.
    Response VerifyFlexion(const std::string& orderId, const std::string& receipt, const std::string& signature);
    /// The channel's SDK signs its purchase data, which names the order.
    Response VerifyChannel(const std::string& orderId, const std::string& iapData, const std::string& signature);
    /// WeChat told the service itself whether the trade was paid.
    Response VerifyWechat(const std::string& orderId);
    Response HonourOnce(Order& order, const std::string& token);
    Response Refuse(int code, const std::string& message, const std::string& orderId);
    bool IsCharacter(const Request& request) const;

    void Load();
    /// Whether the file holds all that is known.
    bool Save();
    /// Saves what has changed, and then answers.
    HttpHost::Handler Saved(std::function<Response(const Request&)> route);

    Sandbox& m_Sandbox;
    std::unique_ptr<SavedFile> m_File;
    std::string m_StoreKey;
    std::vector<Json> m_BuyList;
    std::vector<Order> m_Orders;
    std::map<std::string, std::string> m_UsedTokens;
    std::vector<Json> m_PaymentStates;
    std::vector<std::string> m_Refusals;
    std::vector<std::string> m_TradeStates;
};

} // namespace sandbox
