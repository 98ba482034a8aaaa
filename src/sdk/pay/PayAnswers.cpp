#include "sdk/pay/PayAnswers.h"

#include "base/text/Format.h"
#include "sdk/pay/PayLog.h"
#include "sdk/util/CommonUtil.h"

namespace ZUB::PayAnswers {
namespace {

bool IsTrue(const std::string& text)
{
    return text == "True" || text == "true" || text == "1";
}

} // namespace

BuyList ReadBuyList(const std::string& data, const std::string& message)
{
    BuyList list;
    const auto fail = [&](PayCode code, const std::string& text) {
        list = BuyList();
        list.Code = code;
        list.Message = text;
        return list;
    };
    try {
        const std::optional<Json> json = Json::TryParse(data);
        if (!json || !json->IsObject() || !json->At("buy_list").IsArray()) {
            return fail(PayCode::IAS_ERROR_JSON_ERROR,
                        Format("Get ZUB product list is json error! msg:{0}, data:{1}", message, data));
        }
        const Json& entries = json->At("buy_list");
        if (entries.Size() == 0) {
            return fail(PayCode::IAS_ERROR_JSON_ERROR,
                        Format("Get ZUB product list is empty! msg:{0}, data:{1}", message, data));
        }
        for (const Json& entry : entries.AsArray()) {
            const PayEntry shared = MakeEntry(entry);
            list.All.push_back(shared);
            const std::string id = entry.AsObject().at("cp_product").Text();
            if (!id.empty()) {
                list.Ids.push_back(id);
                list.Entries.insert_or_assign(id, shared);
            }
        }
    } catch (const std::exception& error) {
        return fail(PayCode::IAS_ERROR_JSON_ERROR,
                    Format("Exception get ZUB product list is json error! e:{0}, data:{1}", error.what(), data));
    }
    return list;
}

Merged MergeStoreProducts(const std::string& storeAnswer, const OrderedMap<std::string, PayEntry>& entries)
{
    Merged merged;
    try {
        const Json products = Json::Parse(storeAnswer);
        for (const Json& product : products.AsArray()) {
            const std::string id = product.At("product_id").Text();
            const PayEntry* entry = entries.Find(id);
            if (!entry) {
                continue;
            }
            if (!*entry || !(*entry)->IsObject()) {
                PayLog::Log("Fail parse pay product data while productData is null.");
                continue;
            }
            for (const char* key : {"formatted_price", "discount_price", "price_country"}) {
                (*entry)->Set(key, product.Get(key).Text());
            }
            merged.Products.push_back(*entry);
        }
    } catch (const std::exception& error) {
        merged.Code = PayCode::IAS_ERROR_JSON_ERROR;
        merged.Message = Format("Get ZUB product list 3rd exception1: {0}", error.what());
        merged.Products.clear();
    }
    return merged;
}

CreatedOrder ReadCreatedOrder(const std::string& data)
{
    const Json answer = CommonUtil::String2dict(data, Json());
    CreatedOrder order{.OrderId = answer.Get("order_id").Text(),
                       .PrepayInfo = answer.Get("prepay_info").Text(),
                       .ErrorMsg = answer.Get("error_msg").Text()};
    if (order.OrderId.size() < 2) {
        order.OrderId.clear();
    }
    return order;
}

Verified ReadVerified(const std::string& data)
{
    const Json answer = CommonUtil::String2dict(data, Json());
    return {.ErrorCode = answer.Get("error_code").Text(),
            .NeedRemoveOrder = IsTrue(answer.Get("need_remove_order").Text())};
}

std::vector<std::string> ReadUnpaidOrders(const std::string& data)
{
    std::vector<std::string> orders;
    const Json answer = CommonUtil::String2dict(data, Json());
    for (const Json& order : answer.Get("order_list").Items()) {
        if (order.Contains("order_id")) {
            orders.push_back(order.Get("order_id").Text());
        }
    }
    return orders;
}

} // namespace ZUB::PayAnswers
