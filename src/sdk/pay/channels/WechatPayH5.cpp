/*
 * Runs a WeChat web purchase through a Java bridge and settles it by polling the pay service. Buy
 * hands the order text and a listener to Java; checkout code 2000 with a usable order id starts a
 * Poll, while any other answer goes straight to the outcome made in Buy. That outcome moves to the
 * main thread, verifies or cancels the order, and only then calls the caller back. Init has to run
 * before Buy, because it alone creates the Java object that Buy uses.
 */
#include "sdk/pay/channels/WechatPayH5.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/frame/TimerManager.h"
#include "engine/java/Java.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/pay/PayLog.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"

#include <memory>

namespace ZUB {
namespace {

// The static inside the function is built on the first call, so it doesn't depend on the order in
// which other files' statics are set up.
Ptr<WechatPayH5>& TheInstance()
{
    static Ptr<WechatPayH5> instance;
    return instance;
}

/// One purchase's polling: its order, its checkout's answer and the fetches that found no trade state.
struct Poll : std::enable_shared_from_this<Poll>
{
    std::string OrderId;
    // The checkout's code and message are kept for the retry event log; they don't affect how the
    // poll ends.
    int CheckoutCode = 0;
    std::string CheckoutMessage;
    // Serves twice: it is compared with kMostFetches and is also the delay, in seconds, before the
    // next fetch.
    int RetryCount = 0;
    // The wrapper made in Buy. Each status answer either schedules another fetch or calls this,
    // not both.
    PayCallback Outcome;
    /// When the last status request went out, in Unix milliseconds.
    int64_t FetchStarted = 0;

    // The Poll must already be owned by a shared_ptr, or shared_from_this has nothing to share.
    // The timer's lambda and then the request's callback hold that pointer, which keeps the poll
    // alive between steps with no other owner.
    void Fetch(double delaySeconds)
    {
        QEL::TimerManager::CountDown(delaySeconds, [self = shared_from_this()] {
            self->FetchStarted = CommonUtil::CurrentTimeMillis();
            WechatPayH5::FetchWechatOrderStatus(
                self->OrderId, [self](bool success, const std::string& message, const std::string& data) {
                    self->OnStatus(success, message, data);
                });
        });
    }

    // A failed request, a blank body and an unreadable body all leave the state blank, so each
    // uses up one try just as an unfinished payment does.
    void OnStatus(bool success, const std::string& message, const std::string& data)
    {
        PayLog::Log(Format("Finish fetch wechat order status.success={0} message={1} time={2}",
                           success ? "True" : "False", message,
                           static_cast<double>(CommonUtil::CurrentTimeMillis() - FetchStarted) / 1000));
        std::string state;
        if (success && !IsBlank(data)) {
            try {
                state = Json::Parse(data).Get("trade_state").Text();
            } catch (const std::exception& error) {
                PayLog::Log(std::string("Exception parse fetch wechat order status.e=") + error.what());
                state.clear();
            }
        }
        // A player who is still paying is asked again, as a state that has not come yet.
        if (IsBlank(state) || state == "USERPAYING") {
            // Counted before the test. With kMostFetches at 5, the first four unsettled answers
            // wait 1, 2, 3 and 4 seconds, about 10 seconds plus the request times; the fifth makes
            // the count 5 and ends the poll.
            ++RetryCount;
            if (RetryCount < WechatPayH5::kMostFetches) {
                PayLog::Log(Format("Retry fetch wechat order status. tradeState={0} _retryCount={1} _orderId={2}",
                                   state, RetryCount, OrderId));
                PayLog::Event(LogAction::CN_ZUB_BUY_RESULT_STATUS, ToString(CheckoutCode),
                              Format("Retry fetch wechat order status._retryCount={0} _orderId={1} msg={2}", RetryCount,
                                     OrderId, CheckoutMessage),
                              data);
                Fetch(RetryCount);
                return;
            }
            PayLog::Log(
                Format("Retry timeout while fetch wechat order status.{0} _retryCount={1}", OrderId, RetryCount));
            // Not a success code, so the outcome cancels the order before it reports the timeout.
            Outcome(PayCode::IAS_ERROR_UNKNOWN_ERROR,
                    Format("Fetch wechat order status retry timeout.count={0}", RetryCount), PayData::Empty());
        } else if (state == "SUCCESS") {
            PayLog::Log(Format("[Succeed] fetch wechat order status.{0} tradeState={1}", OrderId, state));
            // This code is what makes the outcome send the order to verification. The count in the
            // text is the number of unsettled answers that came before, 0 if the first one settled
            // it.
            Outcome(PayCode::IAS_SUCCESS, Format("Succeed.count={0}", RetryCount), PayData::Empty());
        } else if (state == "CLOSED") {
            PayLog::Log(Format("Fetch wechat order closed status.{0} tradeState={1}", OrderId, state));
            Outcome(PayCode::IAS_ERROR_PAYMENT_IS_CANCEL, Format("Succeed.count={0}", RetryCount), PayData::Empty());
        } else {
            // Any other non-blank state counts as final: it ends the polling the first time it is
            // seen, and the order is cancelled.
            PayLog::Log("Not need retry fetch wechat order status while exist tradeState. tradeState=" + state);
            Outcome(PayCode::IAS_ERROR_UNKNOWN_ERROR, Format("Succeed.count={0}", RetryCount), PayData::Empty());
        }
    }
};

/// Answers the init on the main thread.
JavaObject AndroidWechatPayH5InitListener(const PayCallback& callBack)
{
    JavaObject listener("com.k8z.sdk.core.OnSDKFinish");
    listener.Define("onSdkFinish", [callBack](int code, const std::string& message, const std::string& data) {
        PayLog::Log(Format("Wechat h5 init finish code={0} message={1}", code, message));
        // The values are captured by copy, since the Java call may have returned before the main
        // thread runs this.
        ThreadManager::RunInMainThread(
            [callBack, code, message, data] { callBack(WechatPayH5::ConvertCode(code), message, data); });
    });
    return listener;
}

/// A paid checkout starts the polling of the order's state; any other answer is the outcome.
JavaObject AndroidWechatPayH5BuyListener(const PayCallback& outcome, const std::string& orderId)
{
    JavaObject listener("com.k8z.sdk.core.OnSDKFinish");
    listener.Define("onSdkFinish", [outcome, orderId](int code, const std::string& message, const std::string& data) {
        // The raw checkout code is tested here, before ConvertCode. A blank order id can't be
        // asked about, so it skips the polling whatever the code is.
        if (code == 2000 && !IsBlank(orderId)) {
            PayLog::Log("Start fetch wechat order status." + orderId);
            ThreadManager::RunInMainThread([outcome, orderId, code, message] {
                const auto poll = std::make_shared<Poll>();
                poll->OrderId = orderId;
                poll->CheckoutCode = code;
                poll->CheckoutMessage = message;
                poll->Outcome = outcome;
                // The first fetch takes the same timer path as the later ones, with hardly any
                // delay.
                poll->Fetch(0.001);
            });
            return;
        }
        PayLog::Log(Format("Android wechat pay h5 buy finish but not need to fetch status while fail or order_id "
                           "invalid.code={0}",
                           code));
        // No switch of thread is needed here, because the outcome makes it itself.
        outcome(WechatPayH5::ConvertCode(code), message, data);
    });
    return listener;
}

} // namespace

void WechatPayH5::BootstrapInit()
{
    if (!TheInstance()) {
        TheInstance() = New<WechatPayH5>();
    }
}

// A later BootstrapInit makes a new instance.
void WechatPayH5::ReleaseInstance()
{
    TheInstance() = nullptr;
}

WechatPayH5::WechatPayH5() : SDKPayV3Proxy(Provider::WECHAT_H5)
{
    Register(this);
}

// Unlisted codes become the unknown error. None maps to a cancel; that code comes only from a
// CLOSED trade state during polling.
PayCode WechatPayH5::ConvertCode(int code)
{
    switch (code) {
    case 2000:
        return PayCode::IAS_SUCCESS;
    case 2005:
        return PayCode::IAS_ERROR_MISSING_PARAMETER;
    case 2006:
        return PayCode::NOT_INSTALL_DEPEND_APP;
    default:
        return PayCode::IAS_ERROR_UNKNOWN_ERROR;
    }
}

void WechatPayH5::Init(PayCallback callBack, const PayData& extension)
{
    PayLog::Log("Init android platform WechatPayH5 pay.");
    if (!m_IsWrapped) {
        // Set before the attempt, so it means "tried", not "made". If the Java class can't be
        // created, later calls don't try again and are answered with the error below.
        m_IsWrapped = true;
        try {
            m_JavaObject = Java::New(kJavaClass);
        } catch (const JavaException& error) {
            PayLog::Log(Format("No wechat h5 object: {0}", error.what()));
        }
    }
    if (!m_JavaObject) {
        PayLog::Log("Fail init android wechat pay h5 while _androidJavaObject is null.");
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, " _androidJavaObject is null", PayData::Empty());
        return;
    }
    try {
        // A null extension is passed as an empty JavaValue, not as text.
        m_JavaObject.Invoke("init", {extension.IsNull() ? JavaValue() : JavaValue(extension.Text()),
                                     AndroidWechatPayH5InitListener(callBack)});
    } catch (const JavaException& error) {
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

// Answers within the call and asks no server. Each id gives one record with empty price fields, in
// the order given and with duplicates kept; an empty list is a success with an empty array.
void WechatPayH5::ProductList(const std::vector<std::string>& products, PayCallback callBack,
                              const PayData& /*extension*/)
{
    PayLog::Log("WechatPayH5 ProductList");
    Json records = Json::Array();
    for (const std::string& id : products) {
        PayLog::Log("wechatPay h5 product item.string  = " + id);
        records.Add(Json::Object({{"formatted_price", ""}, {"product_id", id}, {"price_country", ""}}));
    }
    callBack(PayCode::IAS_SUCCESS, "success!", records.Dump());
}

std::string WechatPayH5::CreatePayload(const BuyItemInfo& /*info*/, const std::string& jsonParam)
{
    PayLog::Log("WechatPayH5 CreatePayload");
    if (jsonParam.empty()) {
        return "";
    }
    const Json json = CommonUtil::String2dict(jsonParam, Json());
    // Only these two fields are taken over from the given JSON; the rest of it is left out of the
    // payload.
    return PayloadOf({{"mch_id", json.Get("mch_id").Text()}, {"order_id", json.Get("order_id").Text()}});
}

bool WechatPayH5::FetchWechatOrderStatus(const std::string& orderId, SDKPayV3CallBack callBack)
{
    SDKCore::ZUBCharacterRequest(Names::ServerName::Pay, "/wxpay/order", SDKCore::Method::Get,
                                 {{"out_trade_no", orderId}},
                                 [callBack](bool success, const std::string& message, const std::string& body) {
                                     callBack(success, message, body);
                                 });
    // The return value doesn't tell how the request went; that comes through callBack alone.
    return true;
}

// The orderID argument is not used: the order id is read from the extension's "order_id" field,
// which also supplies the text for the checkout.
void WechatPayH5::Buy(const BuyItemInfo& info, const std::string& /*orderID*/, PayCallback callBack,
                      const PayData& extension)
{
    PayLog::Log("WechatPayH5 Buy." + info.ProductID);
    try {
        Json order = CommonUtil::String2dict(extension.Text(), Json());
        // Anything but an object is replaced by an empty one, so that the field below can be set.
        if (!order.IsObject()) {
            order = Json::Object();
        }
        order.Set("Referer", kReferer);
        // Dumped after Referer is added, and used both for the checkout and for the later
        // verification, so the two see the same text.
        const std::string orderText = order.Dump();
        const std::string orderId = order.Get("order_id").Text();
        // Reached when Init never ran. It answers directly, while a bridge that Init failed to
        // make goes through the outcome below and so also cancels the order.
        if (!m_IsWrapped) {
            PayLog::Log("Fail buy with wechat H5 while androidWechatPayH5 null.");
            callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, "AndroidWechatPayH5 null.", PayData::Empty());
            return;
        }
        const PayCallback outcome = [callBack, orderId, orderText](PayCode code, const std::string& message,
                                                                   const PayData& data) {
            // The Java listener calls the outcome from its own callback, so the switch to the main
            // thread is made here, once for every path.
            ThreadManager::RunInMainThread([callBack, orderId, orderText, code, message, data] {
                if (code != PayCode::IAS_SUCCESS) {
                    SDKPayV3::HandleCancelOrder(orderId, message);
                } else {
                    SDKPayV3::HandleVerifyOrder(orderText, Provider::WECHAT_H5);
                }
                // Comes last, so the verification or the cancel has been started by the time the
                // caller hears of the result.
                callBack(code, message, data);
            });
        };
        if (!m_JavaObject) {
            PayLog::Log("Fail buy android wechat pay h5 while _androidJavaObject is null.");
            outcome(PayCode::IAS_ERROR_UNKNOWN_ERROR, " _androidJavaObject is null", PayData::Empty());
            return;
        }
        m_JavaObject.Call<bool>("buy", Java::CurrentActivity(), orderText,
                                AndroidWechatPayH5BuyListener(outcome, orderId));
    } catch (const std::exception& error) {
        // Also catches a failure to read the extension, which can happen before the outcome
        // exists; hence the direct answer.
        PayLog::Log(Format("Exception buy with wechat H5.e={0}", error.what()));
        callBack(PayCode::IAS_ERROR_UNKNOWN_ERROR, error.what(), PayData::Empty());
    }
}

} // namespace ZUB
