#include "sdk/pay/SDKPayV3.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/pay/AggregatePay.h"
#include "sdk/pay/PayAnswers.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3Proxy.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <memory>

namespace ZUB {
namespace {

using Proxy = SDKPayV3Proxy;
using Entries = std::optional<PayEntries>;

std::string CharacterId()
{
    return V3SDKManager::Instance().CharacterInfo.CharacterId;
}

/// The classic request, from the buy list to the store's answer.
struct ListFlow
{
    std::string Provider;
    SDKPayV3::GetProductListCallBack Callback;
    /// The buy list's entries by the game's product id.
    OrderedMap<std::string, PayEntry> Entries;

    void Report(PayCode code, const std::string& message,
                const std::string& action = LogAction::CN_ZUB_GET_PRODUCT_LIST)
    {
        Callback(code, message, std::nullopt);
        PayLog::Event(action, code, message, Provider);
        PayLog::Batch(LogAction::CpPayGetProductListCallback, message, Provider);
    }
};

void OnStoreProducts(const std::shared_ptr<ListFlow>& flow, PayCode code, const std::string& message,
                     const PayData& data)
{
    PayLog::Batch(LogAction::SdkThirdProductListCallback,
                  Format("code: {0}, message: {1}, data: {2}", EnumName(code), message, PayLog::MaskData(data)),
                  flow->Provider);
    if (code != PayCode::IAS_SUCCESS || data.IsNull() || data.Text().empty()) {
        flow->Report(code, "Get ZUB product list 3rd failed: " + message, LogAction::CN_CHANNEL_GET_PRODUCT_LIST);
        return;
    }
    const PayAnswers::Merged merged = PayAnswers::MergeStoreProducts(data.Text(), flow->Entries);
    if (merged.Code != PayCode::IAS_SUCCESS) {
        flow->Report(merged.Code, merged.Message, LogAction::CN_CHANNEL_GET_PRODUCT_LIST);
        return;
    }
    flow->Callback(PayCode::IAS_SUCCESS, message, merged.Products);
    PayLog::Batch(
        LogAction::CpPayGetProductListCallback,
        Format("code: {0}, message: {1}, data: {2}", EnumName(PayCode::IAS_SUCCESS), message, PayLog::MaskData(data)),
        flow->Provider);
}

void OnBuyList(const std::shared_ptr<ListFlow>& flow, const PayData& extension, bool success,
               const std::string& message, const std::string& data)
{
    PayLog::Batch(LogAction::SdkPayGetBuyListCallback,
                  Format("success: {0}, message: {1}, data: {2}", success ? "True" : "False", message, data),
                  flow->Provider);
    if (!success) {
        flow->Report(PayCode::IAS_ERROR_UNKNOWN_ERROR,
                     Format("Get ZUB product list failed! msg:{0}, data:{1}", message, data));
        return;
    }
    PayAnswers::BuyList list = PayAnswers::ReadBuyList(data, message);
    if (list.Code != PayCode::IAS_SUCCESS) {
        flow->Report(list.Code, list.Message);
        return;
    }
    if (flow->Provider == Proxy::Provider::AGGREGATE) {
        AggregatePay::SetProductList(ToJson(list.All));
        flow->Callback(PayCode::IAS_SUCCESS, message, list.All);
        return;
    }
    if (list.Ids.empty()) {
        flow->Report(PayCode::IAS_ERROR_UNKNOWN_ERROR,
                     Format("Get ZUB product list is empty! msg:{0}, data:{1}", message, data));
        return;
    }
    flow->Entries = std::move(list.Entries);
    const std::vector<std::string> ids = std::move(list.Ids);
    PayLog::Log("Handle3rdGetProductList..provider: " + flow->Provider);
    PayLog::Batch(LogAction::SdkThirdProductList, Join(",", ids), flow->Provider);
    try {
        Proxy* proxy = Proxy::P(flow->Provider);
        if (!proxy) {
            throw std::runtime_error("the proxy is gone");
        }
        proxy->ProductList(
            ids,
            [flow](PayCode code, const std::string& answer, const PayData& products) {
                OnStoreProducts(flow, code, answer, products);
            },
            extension);
    } catch (const std::exception& error) {
        flow->Report(PayCode::IAS_ERROR_UNKNOWN_ERROR, Format("Get ZUB product list 3rd exception2: {0}", error.what()),
                     LogAction::CN_CHANNEL_GET_PRODUCT_LIST);
    }
}

/// Queues the answer, so that it never comes inside the call.
SDKPayV3::OnSkuDetailsQueryResponse OnMainThread(SDKPayV3::OnSkuDetailsQueryResponse callBack)
{
    return [callBack](PayCode code, const std::string& message, const Entries& list) {
        ThreadManager::RunInMainThread([callBack, code, message, list] { callBack(code, message, list); });
    };
}

/// The new request: every answer on the main thread, and a failure logged and told to the event log too.
struct ProductsFlow
{
    std::string Provider;
    SDKPayV3::OnSkuDetailsQueryResponse Answer;

    void Fail(PayCode code, const std::string& message, const char* action) const
    {
        PayLog::Log(message);
        Answer(code, message, std::nullopt);
        PayLog::Event(action, code, message, Provider);
    }
};

/// The buy list's entry of a store product with the store's prices written into it; none when the map lacks it.
PayEntry InflateProductInfo(const std::optional<ZubProductList::Map>& map, const PayEntry& product)
{
    if (!map || !product) {
        return nullptr;
    }
    const Json& id = product->Get("product_id");
    if (id.IsNull()) {
        return nullptr;
    }
    PayEntry entry = map->GetOr(id.Text());
    if (!entry || !entry->IsObject()) {
        return nullptr;
    }
    for (const char* key : {"formatted_price", "price_country", "discount_price"}) {
        const Json& price = product->Get(key);
        entry->Set(key, price.IsNull() ? Json() : Json(price.Text()));
    }
    return entry;
}

/// Asks the store for the prices of the parsed buy list and answers with the entries that it knows.
void Get3RdProductList(const std::shared_ptr<ProductsFlow>& flow, std::optional<ZubProductList> parsed)
{
    if (!parsed) {
        PayLog::Log("Fail get product list from 3rd while zub product list null.provider=" + flow->Provider);
        return;
    }
    PayLog::Log("To get product list from 3rd.provider=" + flow->Provider);
    const auto list = std::make_shared<ZubProductList>(std::move(*parsed));
    try {
        Proxy::P(flow->Provider)
            ->ProductList(
                *list,
                [flow, list](PayCode code, const std::string& message, const Entries& products) {
                    if (code != PayCode::IAS_SUCCESS || !products) {
                        flow->Fail(code,
                                   Format("Get 3rd product list failed: code={0} message={1}", EnumName(code), message),
                                   LogAction::CN_CHANNEL_GET_PRODUCT_LIST);
                        return;
                    }
                    Entries result;
                    for (const PayEntry& product : *products) {
                        PayEntry entry = InflateProductInfo(list->SubscriptionProductList, product);
                        if (!entry) {
                            entry = InflateProductInfo(list->InAppProductList, product);
                        }
                        if (entry) {
                            if (!result) {
                                result.emplace();
                            }
                            result->push_back(entry);
                        }
                    }
                    flow->Answer(code, message, result);
                },
                PayData());
    } catch (const std::exception& error) {
        flow->Fail(PayCode::IAS_ERROR_UNKNOWN_ERROR, Format("Exception get 3rd product list: {0}", error.what()),
                   LogAction::CN_CHANNEL_GET_PRODUCT_LIST);
    }
}

} // namespace

void SDKPayV3::GetProductList(const std::string& provider, GetProductListCallBack callBack, const PayData& extension)
{
    PayLog::Log("GetProductList..provider: " + provider);
    PayLog::Batch(LogAction::CpPayGetProductList, extension.Text(), provider);
    const auto flow = std::make_shared<ListFlow>(
        ListFlow{.Provider = provider, .Callback = AnswerOnce(std::move(callBack), "SDKPayV3.GetProductList")});
    if (!Proxy::P(provider)) {
        const std::string message = "Provider :" + provider + " not support!";
        flow->Callback(PayCode::PAY_CP_CHANNEL_NOT_EXIST, message, std::nullopt);
        PayLog::Batch(LogAction::CpPayGetProductListCallback, message, provider);
        return;
    }
    if (CommonUtil::IsApiInvokedTooQuick("PAY_V3_GetProductList_" + provider, 200)) {
        flow->Callback(PayCode::IAS_IN_PROGRESS, GlobalUtil::sApiRequestInProgress, std::nullopt);
        PayLog::Batch(LogAction::CpPayGetProductListCallback, GlobalUtil::sApiRequestInProgress, provider);
        return;
    }
    const Json* json = extension.AsJson();
    ZubSdk::Call(ZubSdk::Action::SetPayExtraInfo, json && json->IsObject() ? json->Dump() : "null");
    const std::string realProvider = RealProvider(provider);
    PayLog::Log("get product list realProvider: " + realProvider);
    GetBuyList(
        SDKCore::ClientId(), realProvider,
        [flow, extension](bool success, const std::string& message, const std::string& data) {
            OnBuyList(flow, extension, success, message, data);
        },
        CharacterId());
}

void SDKPayV3::GetProductsList(const std::string& provider, OnSkuDetailsQueryResponse callBack,
                               const PayData& /*extension*/)
{
    const auto flow = std::make_shared<ProductsFlow>(ProductsFlow{
        .Provider = provider, .Answer = OnMainThread(AnswerOnce(std::move(callBack), "SDKPayV3.GetProductsList"))});
    if (!Proxy::P(provider)) {
        flow->Answer(PayCode::PAY_CP_CHANNEL_NOT_EXIST, "Provider :" + provider + " not support!", std::nullopt);
        return;
    }
    if (CommonUtil::IsApiInvokedTooQuick("PAY_V3_GetAllProductList_" + provider, 200)) {
        flow->Answer(PayCode::IAS_IN_PROGRESS, GlobalUtil::sApiRequestInProgress, std::nullopt);
        return;
    }
    GetBuyList(
        SDKCore::ClientId(), provider,
        [flow](bool success, const std::string& message, const std::string& data) {
            if (!success) {
                flow->Fail(PayCode::IAS_ERROR_UNKNOWN_ERROR,
                           Format("Get ZUB all product list failed! msg:{0}, data:{1}", message, data),
                           LogAction::CN_ZUB_GET_PRODUCT_LIST);
                return;
            }
            ZubProductList::Parsed parsed = ZubProductList::Parse(data);
            if (parsed.Code != PayCode::IAS_SUCCESS) {
                flow->Fail(PayCode::IAS_ERROR_UNKNOWN_ERROR, parsed.Message + " message=" + message + " data=" + data,
                           LogAction::CN_ZUB_GET_PRODUCT_LIST);
                return;
            }
            PayLog::Log("To get provider all product list after ZUB list finish.");
            Get3RdProductList(flow, std::move(parsed.List));
        },
        CharacterId());
}

void SDKPayV3::GetAllProductList(const std::string& provider, GetProductListCallBack callBack, const PayData& extension)
{
    if (provider == Proxy::Provider::GOOGLE_PAY) {
        PayLog::Log("Go to new method get product list for gp provider.");
        GetProductsList(provider, std::move(callBack), extension);
    } else {
        PayLog::Log("Go to old method get product list for not gp provider.");
        GetProductList(provider, std::move(callBack), extension);
    }
}

} // namespace ZUB
