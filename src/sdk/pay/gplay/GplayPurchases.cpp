/*
 * Launches Play purchases and decides what the store's reports mean for the purchase under way.
 * Buy keeps the item, order id and callback in members, then launches at once if the billing
 * client is ready, or starts the setup. OnPurchasesUpdated takes the reports, updates the
 * connection flags, handles success or failure, and answers the stored callback if the report
 * belongs to that purchase. The order id travels with the purchase and is also saved in the
 * preferences, from where a failure cancels it. Only one purchase is tracked at a time.
 */
#include "sdk/pay/gplay/SDKPayGplayProxy.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "engine/platform/Preferences.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/android/JavaArrayList.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

namespace ZUB {
namespace {

std::string ClassName(const std::string& name)
{
    return DesktopPlayStore::kPackage + name;
}

// Saved at once, so the order is still known if the process ends while the store's window is open.
// An empty text means that no order is pending.
void SetPendingOrder(const std::string& text)
{
    Preferences::SetString(SDKPayGplayProxy::ZUB_PAY_ORDER, text);
    Preferences::Save();
}

} // namespace

void SDKPayGplayProxy::AnswerBuy(PayCode code, const std::string& message, const PayData& data)
{
    // The member is emptied before the call, so a purchase is answered at most once, and a
    // callback that starts a new Buy doesn't have its new callback wiped afterwards.
    const PayCallback callback = std::exchange(m_BuyItemCallback, nullptr);
    if (callback) {
        callback(code, message, data);
    }
}

void SDKPayGplayProxy::Buy(const BuyItemInfo& info, const std::string& orderID, PayCallback callBack,
                           const PayData& /*extension*/)
{
    PayLog::Log("ZUB=>GPay Buy Info:" + info.ToString());
    // Checked before any member is touched, so a refused call leaves a purchase already under way
    // as it was.
    if (!CommonUtil::isGooglePlayServicesAvailable()) {
        ThreadManager::RunInMainThread([callBack] {
            callBack(PayCode::IAS_ERROR_GOOGLE_SDK_ERROR, GlobalUtil::sGoogleServiceNotAvailable, PayData::Empty());
        });
        return;
    }
    // The purchase that a later one replaces is answered: its caller would wait for good.
    if (m_BuyItemCallback) {
        AnswerBuy(PayCode::IAS_ERROR_UNKNOWN_ERROR, "A later purchase replaced this one.", PayData::Empty());
    }
    // Set only after the earlier purchase was answered, since AnswerBuy would otherwise use up the
    // new callback.
    m_BuyItemInfoCache = info;
    m_OrderIdCache = orderID;
    m_BuyItemCallback = std::move(callBack);
    if (m_IsBillingClientReady) {
        m_IsBuyItemSetup = false;
        // Looks for purchases left over from earlier orders. The answer comes later and is marked
        // as a query's, so by itself it can't pass for the result of the launch below.
        QueryPurchaseAsync();
        NativeBuyItem(info, orderID, false);
    } else {
        // Nothing is launched here yet; the item, order id and callback wait in the members while
        // the client is set up.
        m_IsBuyItemSetup = true;
        StartSetup();
    }
}

void SDKPayGplayProxy::NativeBuyItem(const BuyItemInfo& info, const std::string& orderID, bool retry, bool isThrottled)
{
    PayLog::Log("ZUB=>GPay NativeBuyItem ,orderID:" + orderID);
    // A launch that the throttle drops is answered: its caller would wait for good.
    if (isThrottled && CommonUtil::IsApiInvokedTooQuick("GP_NativeBuyItem", 200)) {
        AnswerBuy(PayCode::IAS_IN_PROGRESS, GlobalUtil::sApiRequestInProgress, PayData::Empty());
        return;
    }
    try {
        // The details come from an earlier product query; the billing flow needs the library's own
        // object, so a product id alone is not enough.
        if (!m_ProductDetailsList) {
            AnswerBuy(PayCode::IAS_ERROR_GOOGLE_SDK_ERROR,
                      "Google NativeBuyItem error! Google sku details list is empty! ", PayData::Empty());
            return;
        }
        // Remembered for OnPurchasesUpdated, which reconnects after a lost connection only if this
        // launch was not itself a retry.
        m_IsInternalBuyItem = retry;
        JavaObject product;
        // The loop runs to the end, so the last match is used if an id occurs more than once, as
        // it can after repeated queries.
        for (const JavaValue& item : JavaArrayList::Items(m_ProductDetailsList)) {
            const auto details = item.As<JavaObject>();
            if (details.Call<std::string>("getProductId") == info.CPProduct) {
                product = details;
            }
        }
        if (!product) {
            PayLog::Log("ZUB=>GPay NativeBuyItem...buyItem is null, return");
            AnswerBuy(PayCode::IAS_ERROR_GOOGLE_SDK_ERROR,
                      "Google NativeBuyItem error! Product " + info.CPProduct + " not exist! ", PayData::Empty());
            return;
        }
        const JavaObject productParams =
            Java::Class(ClassName("BillingFlowParams$ProductDetailsParams")).Call<JavaObject>("newBuilder");
        productParams.Call("setProductDetails", product);
        // Remains an empty JavaValue for one-time products and for subscriptions without offers.
        JavaValue offerToken;
        if (product.Call<std::string>("getProductType") == SkuType::SUBS) {
            const std::vector<JavaValue> offers =
                JavaArrayList::Items(product.Call<JavaObject>("getSubscriptionOfferDetails"));
            if (!offers.empty()) {
                // The first offer, the same one whose price the product list shows.
                offerToken = offers.front().As<JavaObject>().Call<std::string>("getOfferToken");
            }
        }
        productParams.Invoke("setOfferToken", {offerToken});
        const JavaObject flowParams = Java::Class(ClassName("BillingFlowParams")).Call<JavaObject>("newBuilder");
        // The three ids are joined by bars: account 7, character 12 and server 3 give "7|12|3".
        flowParams.Call("setObfuscatedAccountId", info.AccountID + "|" + info.CharacterID + "|" + info.ServerID);
        // The library returns this id with the purchase, which is how a report can be matched to
        // its order.
        flowParams.Call("setObfuscatedProfileId", orderID);
        flowParams.Call("setProductDetailsParamsList", JavaArrayList::New({productParams.Call<JavaObject>("build")}));
        // Cleared before the launch: if the launch throws, a later failure finds no order here and
        // can't cancel an older one by mistake.
        SetPendingOrder("");
        BillingClient().Call<JavaObject>("launchBillingFlow", Java::CurrentActivity(),
                                         flowParams.Call<JavaObject>("build"));
        // Written once the launch call has returned, with the product as key and the order id as
        // value, for example {"gem60":"A1"}. HandlePayResultFailure reads the value back.
        SetPendingOrder(Json::Object({{info.CPProduct, orderID}}).Dump());
        PayLog::Log("ZUB=<GPay NativeBuyItem");
    } catch (const std::exception& error) {
        PayLog::Log(Format("ZUB=<GPay NativeBuyItem ex:{0}", error.what()));
        AnswerBuy(PayCode::IAS_ERROR_UNKNOWN_ERROR, std::string("NativeBuyItem error! -> ") + error.what(),
                  PayData::Empty());
    }
}

void SDKPayGplayProxy::QueryPurchaseAsync()
{
    // Dropped without an answer, as no caller waits for a query.
    if (CommonUtil::IsApiInvokedTooQuick("GP_QueryPurchase", 200)) {
        return;
    }
    HeartBeatCallback();
    try {
        // The library takes one product type per query, so each type is asked separately and
        // answers on its own.
        for (const char* type : {SkuType::IN_APP, SkuType::SUBS}) {
            const JavaObject params = Java::Class(ClassName("QueryPurchasesParams")).Call<JavaObject>("newBuilder");
            params.Call("setProductType", std::string(type));
            const Ref<SDKPayGplayProxy> self(this);
            const JavaObject listener =
                JavaObject(ClassName("SDKPayGplayProxy$PurchasesResponseListener"))
                    .Define("onQueryPurchasesResponse", [self, type = std::string(type)](const JavaObject& result,
                                                                                         const JavaObject& purchases) {
                        const auto code = result.Call<int>("getResponseCode");
                        const auto message = result.Call<std::string>("getDebugMessage");
                        PayLog::Log(Format("ZUB=>GPay QueryPurchase {0}, Google responseCode:{1}, debugMessage:{2}",
                                           type, code, message));
                        // A query that fails or finds nothing stops here. It says nothing about
                        // the purchase under way, so it must not reach the failure handling, which
                        // would cancel the pending order.
                        if (code != BillingResponseCode::OK || !purchases || purchases.Call<int64_t>("size") == 0) {
                            return;
                        }
                        ThreadManager::RunInMainThread([self, code, message, purchases] {
                            if (self) {
                                // The false marks the report as coming from a query and not from a
                                // launch.
                                self->OnPurchasesUpdated(code, message, purchases, false);
                            }
                        });
                    });
            BillingClient().Call("queryPurchasesAsync", params.Call<JavaObject>("build"), listener);
        }
    } catch (const std::exception& error) {
        PayLog::Log(Format("ZUB=>GPay QueryPurchase ex:{0}", error.what()));
    }
}

void SDKPayGplayProxy::OnPurchasesUpdated(int code, const std::string& message, const JavaObject& purchases,
                                          bool isLaunch)
{
    m_IsEnterForegroundOnPurchaseUpdated = true;
    try {
        PayLog::Log(Format("ZUB=>GPay onPurchasesUpdated, Google responseCode:{0}, debugMessage:{1}", code, message));
        m_IsBuyItemRetry = false;
        // The error is the default; only OK and a cancel by the player change it.
        PayCode result = PayCode::IAS_ERROR_GOOGLE_SDK_ERROR;
        if (code == BillingResponseCode::OK) {
            // An OK report shows that the connection works, so the client counts as ready again.
            m_IsBuyItemDisconnectRetry = false;
            m_IsBillingClientReady = true;
            HandlePayResultSuccess(purchases);
            result = PayCode::IAS_SUCCESS;
        } else if (code == BillingResponseCode::USER_CANCELED) {
            result = PayCode::IAS_ERROR_PAYMENT_IS_CANCEL;
            HandlePayResultFailure(message);
        } else if (IsServiceDisconnected(code, message)) {
            m_IsBillingClientReady = false;
            // A first launch that lost the connection isn't answered: the callback and the pending
            // order stay while the connection is restored.
            if (!m_IsInternalBuyItem) {
                m_IsBuyItemDisconnectRetry = true;
                StartServiceConnection();
                return;
            }
            // The retry lost the connection too. It is not tried a third time; the order is
            // cancelled and the answer says that the retry failed.
            m_IsBuyItemRetry = true;
            m_IsBuyItemDisconnectRetry = false;
            HandlePayResultFailure(message);
        } else {
            HandlePayResultFailure(message);
        }
        Json records = Json::Array();
        bool isThisOrder = false;
        bool isPending = false;
        const std::vector<JavaValue> items = JavaArrayList::Items(purchases);
        for (size_t index = 0; index < items.size(); ++index) {
            const PayFiles::Payment record = RecordOf(items[index].As<JavaObject>());
            // Missing ids are only logged; the record is still added to the data below.
            if (IsBlank(record.GetOr("order_id")) || IsBlank(record.GetOr("account_id"))) {
                PayLog::Event(LogAction::CN_CHANNEL_BUY_RESULT, PayCode::IAS_ERROR_UNKNOWN_ERROR,
                              Format("GetObfuscatedProfileId is null. GetSuccessOrderInfo. index={0}/{1} AccountId={2} "
                                     "iap_data={3}",
                                     index, items.size(), record.GetOr("account_id"), record.GetOr("iap_data")),
                              Provider::GOOGLE_PAY);
            }
            // An empty cached id matches nothing, so a purchase without an order id can't be taken
            // for this one.
            if (!m_OrderIdCache.empty() && record.GetOr("order_id") == m_OrderIdCache) {
                isThisOrder = true;
                // Only the state "1" counts as paid. A record of this order with "2" is reported
                // as still waiting for payment.
                isPending = record.GetOr("purchase_state") != "1";
            }
            records.Add(Json::ObjectOf(record));
        }
        // A null list gives an empty PayData, which differs from the empty array of a list without
        // items.
        const PayData data = purchases ? PayData(records) : PayData();
        // A success answers the purchase under way only when it holds that purchase; one of an earlier order, which a
        // query found, must not pass for it.
        const bool answersThisBuy = m_BuyItemCallback && (code != BillingResponseCode::OK ? isLaunch : isThisOrder);
        // With "A2" under way, a query that finds only "A1" is logged here and the callback keeps
        // waiting. Failures usually carry no purchases to compare, so for them it is the launch
        // flag that decides.
        if (!answersThisBuy) {
            SDKPayV3::SendPayLog(result, Provider::GOOGLE_PAY, "", data);
            return;
        }
        // Tested first, because the store's code is OK for a pending purchase too and would
        // otherwise be reported as a success.
        if (isPending) {
            AnswerBuy(PayCode::IAS_ERROR_PAYMENT_IS_PAYING, "The purchase waits for its payment.", data);
        } else if (m_IsBuyItemRetry) {
            AnswerBuy(
                result,
                Format("Retry Google purchase still failed, Google responseCode:{0}, debugMessage:{1}", code, message),
                data);
        } else {
            AnswerBuy(result,
                      Format("Google purchase, Google responseCode:{0}, debugMessage:{1} result={2}", code, message,
                             records.Size() == 0 ? "True" : "False"),
                      data);
        }
    } catch (const std::exception& error) {
        PayLog::Log(Format("ZUB=>GPay PurchasesUpdatedListener e:{0}", error.what()));
        // An error while handling a query's report doesn't answer the purchase, whose own report
        // may still come.
        if (isLaunch) {
            AnswerBuy(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData());
        }
    }
}

// Cancels the order saved by NativeBuyItem and not the cached one, so it also works if the members
// were lost in a restart.
void SDKPayGplayProxy::HandlePayResultFailure(const std::string& reason)
{
    PayLog::Log("ZUB<=GPay HandlePayFailure");
    std::string orderId;
    try {
        const std::optional<Json> pending = Json::TryParse(Preferences::GetString(ZUB_PAY_ORDER));
        if (pending && pending->IsObject() && pending->Size() > 0) {
            // NativeBuyItem writes a single member, so the last one is its order: {"gem60":"A1"}
            // gives "A1".
            orderId = pending->Members().back().second.Text();
        }
    } catch (const std::exception&) {
        // A value that can't be read counts as no pending order, and nothing is cancelled.
        orderId.clear();
    }
    if (orderId.empty()) {
        return;
    }
    PayLog::Log("ZUB<=GPay HandlePayFailure,Cancel Order.");
    ThreadManager::RunInMainThread([orderId, reason] {
        SDKPayV3::HandleCancelOrder(orderId, reason, [](bool success) {
            if (success) {
                // Cleared only after the cancel succeeded. If it fails, the order stays saved and
                // the next failure tries to cancel it again, unless a new launch has replaced it.
                SetPendingOrder("");
            }
        });
    });
}

} // namespace ZUB
