/*
 * Buys one product through several pay channels, with a desktop bridge that plays the stores'
 * side, and checks the answers, the orders and the requests to the pay service. A purchase takes
 * two steps: Init prepares a provider, then Buy creates an order and starts the payment. Into
 * gathers what the callbacks report, so an answer given twice shows as a second entry. The pay
 * configuration, the bridge and the character's token are process-wide, and tests change them
 * between steps to force a failure. Payment and polling run over frames, so results are read after
 * SettlePay, with time passed in between where a channel polls.
 */
#include "base/log/Log.h"
#include "engine/java/Java.h"
#include "engine/platform/Device.h"
#include "engine/platform/Links.h"
#include "engine/platform/Product.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/android/DesktopPayChannels.h"
#include "sdk/pay/AggregatePay.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/pay/SDKPayV3Proxy.h"
#include "sdk/pay/channels/PaypalPay.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/ExpectedErrors.h"
#include "support/online/PayHost.h"

#include <mutex>

namespace QEL {
namespace {

using ZUB::PayCode;
using Outcome = ZUB::DesktopPayChannels::Outcome;
using Provider = ZUB::SDKPayV3Proxy::Provider;

constexpr const char* kChest = "q7.pearls.chest";

// One call of a pay callback, copied so that it can be checked after the call has returned.
struct Answer
{
    PayCode Code;
    std::string Message;
    std::string Data;
};

class PayChannels : public test::PayHost
{
protected:
    // Sets the process-wide configuration before a test prepares a channel. The secret has a text
    // of its own so that the log can be searched for it.
    PayChannels()
    {
        ZUB::PayConfig config;
        config.PaypalClientId = "paypal-client";
        config.PaypalSecret = "paypal-secret-of-the-merchant";
        config.TestReturnUrl = "https://cashier.test.example";
        ZUB::PayConfig::sPayConfig() = config;
    }

    // Appends on each call instead of keeping the last one, so that a size of 1 proves a single
    // answer. The callback holds a reference, so the vector has to live until the answer is in.
    ZUB::PayCallback Into(std::vector<Answer>& answers)
    {
        return [&answers](PayCode code, const std::string& message, const ZUB::PayData& data) {
            answers.push_back({code, message, data.Text()});
        };
    }

    std::vector<Answer> Init(const std::string& provider)
    {
        Pause();
        std::vector<Answer> answers;
        ZUB::SDKPayV3::Init(ZUB::SDKCore::ClientId(), provider, std::to_string(ThePlayer.PlayerId), Into(answers));
        SettlePay();
        return answers;
    }

    // Builds a complete purchase for the provider. Numbers travel as text here, so tests can put
    // in a quantity that is none, and the price is written with a point.
    ZUB::BuyItemInfo Info(const std::string& provider) const
    {
        ZUB::BuyItemInfo info;
        info.ClientID = ZUB::SDKCore::ClientId();
        info.AccountID = "1";
        info.ServerID = "1";
        info.Provider = provider;
        info.PayToken = PayToken;
        info.ProductID = kChest;
        info.CPProduct = kChest;
        info.Quantity = "1";
        info.Price = "4.99";
        info.ProductName = "A chest of pearls";
        return info;
    }

    // With 3 seconds it makes three rounds of passing time and settling. The default of 0 settles
    // once, which is enough where the channel answers without polling.
    std::vector<Answer> Buy(const ZUB::BuyItemInfo& info, double seconds = 0)
    {
        Pause();
        std::vector<Answer> answers;
        ZUB::SDKPayV3::BuyItem(&info, Into(answers));
        SettlePay();
        // Time passes a second at a time, so that each poll's answer arrives before the next is due.
        for (double passed = 0; passed < seconds; ++passed) {
            RunFor(1);
            SettlePay();
        }
        return answers;
    }

    size_t CountOf(const std::string& request) const { return std::ranges::count(Requests(), request); }

    /// How many lines of the SDK's log so far contain the text.
    int SdkLines(const std::string& text)
    {
        // The listener may append from another thread while a test counts.
        const std::scoped_lock lock(m_LinesMutex);
        return static_cast<int>(std::ranges::count_if(
            m_Lines, [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    ZUB::DesktopPayChannels& Channels = ZUB::DesktopPayChannels::I();

private:
    std::mutex m_LinesMutex;
    std::vector<std::string> m_Lines;
    // Declared after the mutex and the lines, so it is built last and destroyed first; a message
    // can thus not reach members that are already gone.
    const base::LogListener m_Listener{[this](const base::LogMessage& message) {
        const std::scoped_lock lock(m_LinesMutex);
        m_Lines.emplace_back(message.Text);
    }};
};

TEST_F(PayChannels, EachChannelAnswersOncePerPurchaseAndHandsAPaidOneToVerification)
{
    LogIn();
    Pay().SetTradeStates({"CLOSED"});
    // The channel of this build is none that keeps its purchases: its server tells the pay service by itself.
    const std::tuple<std::string, Outcome, PayCode, bool> cases[] = {
        {Provider::ANDROID, Outcome::Accept, PayCode::IAS_SUCCESS, false},
        {Provider::ANDROID, Outcome::Cancel, PayCode::IAS_ERROR_PAYMENT_IS_CANCEL, false},
        {Provider::FLEXION, Outcome::Accept, PayCode::IAS_SUCCESS, true},
        {Provider::FLEXION, Outcome::Cancel, PayCode::IAS_ERROR_PAYMENT_IS_CANCEL, false},
        {Provider::PAYPAL, Outcome::Accept, PayCode::IAS_SUCCESS, true},
        {Provider::PAYPAL, Outcome::Fail, PayCode::IAS_ERROR_UNKNOWN_ERROR, false},
        {Provider::WECHAT_H5, Outcome::Cancel, PayCode::IAS_ERROR_PAYMENT_IS_CANCEL, false},
        {Provider::WECHAT_H5, Outcome::Accept, PayCode::IAS_SUCCESS, true},
    };
    for (const auto& [provider, outcome, code, verifies] : cases) {
        // The provider is prepared again for each case, as the cases change channels and one
        // preparation serves the purchase that follows.
        const std::vector<Answer> ready = Init(provider);
        ASSERT_EQ(ready.size(), 1U) << provider;
        EXPECT_EQ(ready[0].Code, PayCode::IAS_SUCCESS) << provider << " " << ready[0].Message;
        Channels.SetOutcome(outcome);
        // Requests add up over the cases, so the count from before the purchase is needed to tell
        // whether this one was verified.
        const size_t verifications = CountOf("POST /order/honour/ext");
        const std::vector<Answer> answers = Buy(Info(provider), 3);
        ASSERT_EQ(answers.size(), 1U) << provider;
        EXPECT_EQ(answers[0].Code, code) << provider << " " << answers[0].Message;
        EXPECT_EQ(CountOf("POST /order/honour/ext") > verifications, verifies) << provider;
        // The sandbox checks what a store signs, as Flexion's receipts, and what WeChat told it; PayPal's checkout
        // never reaches it, so those verifications are refused.
        const bool isHonoured = verifies && provider != Provider::PAYPAL;
        EXPECT_EQ(LastOrder().Honours, isHonoured ? 1 : 0) << provider;
        // Flexion and PayPal leave a failed order to the pay service's own expiry.
        const bool isCancelled =
            code != PayCode::IAS_SUCCESS && provider != Provider::FLEXION && provider != Provider::PAYPAL;
        // Read from left to right: honoured, else cancelled, else left as created. The build's own
        // channel ends as created when accepted and cancelled when the player cancels; an accepted
        // PayPal order stays created because its verification is refused, and a cancelled Flexion
        // order because nobody cancels it at the service.
        EXPECT_EQ(LastOrder().State, isHonoured ? "honoured" : isCancelled ? "cancelled" : "created") << provider;
    }
}

TEST_F(PayChannels, AHuaweiPurchaseWithoutACharacterTokenIsKeptAnsweredAndVerifiedAtTheNextInit)
{
    // Defined before the log-in and the init, so that the provider already acts as a channel that
    // keeps its purchases.
    Channel.Define("getCcn", [] { return std::string("huawei"); });
    LogIn();
    ASSERT_EQ(Init(Provider::ANDROID).size(), 1U);
    // Holds back the store's answer. The order is then created while the character's token is
    // still there, and the payment completes when it is gone.
    Channels.HoldNextBuy();
    Pause();
    std::vector<Answer> answers;
    // Kept as a named object because BuyItem gets its address and the purchase stays open over
    // several steps. Buy is not used, since the token has to be taken away halfway.
    const ZUB::BuyItemInfo info = Info(Provider::ANDROID);
    ZUB::SDKPayV3::BuyItem(&info, Into(answers));
    SettlePay();
    // Takes the token and leaves an empty one in a single step; the value is put back further
    // down.
    const std::string token = std::exchange(ZUB::GlobalUtil::sCharacterJwtToken, "");
    Channels.ReleaseHeldBuy();
    SettlePay();
    ASSERT_EQ(answers.size(), 1U);
    // The player is told of a success because the payment went through. The verification is still
    // open, which is why the payment has to be in the file.
    EXPECT_EQ(answers[0].Code, PayCode::IAS_SUCCESS);
    EXPECT_EQ(answers[0].Message, "pay success");
    const auto cached = ZUB::PayFiles::ReadPayments(ZUB::GlobalUtil::sChannelCompletePaymentPath());
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->size(), 1U);
    EXPECT_EQ(cached->front().GetOr("order_id"), LastOrder().Id);
    EXPECT_EQ(CountOf("POST /order/honour/ext"), 0);

    // The token has to be back before Init, which reads the kept payments and sends them for
    // verification.
    ZUB::GlobalUtil::sCharacterJwtToken = token;
    Init(Provider::ANDROID);
    EXPECT_EQ(CountOf("POST /order/honour/ext"), 1);
    EXPECT_EQ(LastOrder().Honours, 1);
    // The file can still be read but lists nothing, so a later init would not verify the order
    // again.
    EXPECT_TRUE(ZUB::PayFiles::ReadPayments(ZUB::GlobalUtil::sChannelCompletePaymentPath())->empty());
    // Consumed once as it was saved and once more after the pay service took it.
    EXPECT_EQ(Channels.Consumed().size(), 2U);
}

TEST_F(PayChannels, TheChannelReadsThePriceWithAPointAndAnswersAQuantityOutOfRange)
{
    LogIn();
    Init(Provider::ANDROID);
    EXPECT_EQ(Buy(Info(Provider::ANDROID)).size(), 1U);
    // The price is given as the text 4.99 and has to reach the channel as that number, with the
    // point read as the decimal sign.
    EXPECT_DOUBLE_EQ(Channels.LastOrder().Get<double>("Amount"), 4.99);
    EXPECT_EQ(Channels.LastOrder().Get<int64_t>("Count"), 1);

    // A count beyond 16 bits fails the purchase, however many digits it has; a text that is no count buys one.
    const std::pair<std::string, std::optional<int64_t>> quantities[] = {
        {"40000", std::nullopt}, {"99999999999", std::nullopt}, {"-40000", std::nullopt}, {"7", 7}, {"x", 1}, {"", 1},
    };
    for (const auto& [quantity, count] : quantities) {
        ZUB::BuyItemInfo info = Info(Provider::ANDROID);
        info.Quantity = quantity;
        // Even a quantity that cannot be used is answered, once. 40000 lies above the largest
        // 16-bit value of 32767 and -40000 below the smallest of -32768, while the eleven-digit
        // one does not even fit into 32 bits.
        const std::vector<Answer> answers = Buy(info);
        ASSERT_EQ(answers.size(), 1U) << quantity;
        if (!count) {
            EXPECT_EQ(answers[0].Code, PayCode::IAS_ERROR_UNKNOWN_ERROR) << quantity;
            EXPECT_NE(answers[0].Message.find("out of range"), std::string::npos) << quantity;
        } else {
            EXPECT_EQ(Channels.LastOrder().Get<int64_t>("Count"), *count) << quantity;
        }
    }
}

TEST_F(PayChannels, APaypalBridgeThatRefusesItsSetUpFailsTheInitAndNoSecretIsLogged)
{
    LogIn();
    Channels.SetPaypalInitResult(false);
    const std::vector<Answer> refused = Init(Provider::PAYPAL);
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(refused[0].Code, PayCode::IAS_ERROR_UNKNOWN_ERROR);
    // The same provider is prepared again after the refusal, which shows that a failed init does
    // not block a later one.
    Channels.SetPaypalInitResult(true);
    ASSERT_EQ(Init(Provider::PAYPAL).at(0).Code, PayCode::IAS_SUCCESS);
    // A full purchase is made before the log is searched, so the steps that handle the secret have
    // run.
    EXPECT_EQ(Buy(Info(Provider::PAYPAL), 1).size(), 1U);
    // Proves that the checkout reached the bridge; without it the search of the log would say
    // little.
    ASSERT_EQ(Channels.PaypalRequests().size(), 1U);
    EXPECT_EQ(Log.Count("paypal-secret-of-the-merchant"), 0);
}

TEST_F(PayChannels, APaypalBridgeThatCannotBeMadeFailsTheInitWithItsExceptionAndTheCheckoutReturnsToTheAppsScheme)
{
    LogIn();
    const engine::JavaObject paypal = engine::Java::RegisterClass(ZUB::PaypalPay::kJavaClass);
    // Makes the constructor of the Java class throw, as when the class cannot be loaded on a
    // device.
    paypal.Define(engine::Java::kConstructor,
                  []() -> engine::JavaObject { throw engine::JavaException("no such class"); });
    const std::vector<Answer> failed = Init(Provider::PAYPAL);
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_EQ(failed[0].Code, PayCode::IAS_ERROR_UNKNOWN_ERROR);
    // The answer carries the exception's own text after a fixed one, so the cause gets through to
    // the caller.
    EXPECT_EQ(failed[0].Message, " Initial android paypal exception.no such class");

    std::string settings;
    // Replaces the throwing constructor with one whose bridge keeps the settings text it is given
    // and reports success. The text is declared outside, so it can be read after the init.
    paypal.Define(engine::Java::kConstructor, [&settings] {
        engine::JavaObject bridge(ZUB::PaypalPay::kJavaClass);
        bridge.Define("init", [&settings](const engine::JavaValue&, const std::string& text) {
            settings = text;
            return true;
        });
        return bridge;
    });
    ASSERT_EQ(Init(Provider::PAYPAL).at(0).Code, PayCode::IAS_SUCCESS);
    // The return address is built from the product's URL scheme, so that the browser leads back to
    // this app after the checkout.
    EXPECT_EQ(base::Json::Parse(settings).Get("returnUrl").Text(),
              engine::Product::Current().UrlScheme + "://paypalpay");
    EXPECT_EQ(engine::Product::Current().UrlScheme, "q7");
}

TEST_F(PayChannels, TheWechatCheckoutPollsWhileThePlayerPaysAndGivesUpAfterFiveAnswers)
{
    LogIn();
    Init(Provider::WECHAT_H5);
    // One state for each poll: two that are not final and then the success. The count in the
    // message is 2, for the answers before the final one, while three requests were made.
    Pay().SetTradeStates({"", "USERPAYING", "SUCCESS"});
    std::vector<Answer> answers = Buy(Info(Provider::WECHAT_H5), 10);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].Code, PayCode::IAS_SUCCESS);
    EXPECT_EQ(answers[0].Message, "Succeed.count=2");
    EXPECT_EQ(CountOf("GET /wxpay/order"), 3);

    // Six open states are offered but five are asked for: the requests go from 3 to 3 + 5 = 8, and
    // then the checkout gives up.
    Pay().SetTradeStates({"", "", "", "", "", ""});
    answers = Buy(Info(Provider::WECHAT_H5), 15);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].Message, "Fetch wechat order status retry timeout.count=5");
    EXPECT_EQ(CountOf("GET /wxpay/order"), 8);
    // Giving up also cancels the order at the pay service, so it does not stay open there.
    EXPECT_EQ(LastOrder().State, "cancelled");
    // One line for each answer over both purchases, 3 + 5. An open state still counts as a
    // successful request.
    EXPECT_EQ(SdkLines("Finish fetch wechat order status.success=True message=Request success time="), 8);
}

TEST_F(PayChannels, AWechatStatusThatDoesNotReadIsLoggedAndAskedAgain)
{
    test::AllowError("");
    LogIn();
    Init(Provider::WECHAT_H5);
    // The order does count as paid, but the cut-off answers hide it. The checkout must not take an
    // answer it cannot read for a payment.
    Pay().SetTradeStates({"SUCCESS"});
    Sandbox.Http().SetFault("/wxpay/order", sandbox::HttpFault::Truncated);
    std::vector<Answer> answers = Buy(Info(Provider::WECHAT_H5), 15);
    ASSERT_EQ(answers.size(), 1U);
    // An unreadable answer uses up one of the five tries just as an open state does, so the
    // polling still ends.
    EXPECT_EQ(answers[0].Message, "Fetch wechat order status retry timeout.count=5");
    EXPECT_EQ(SdkLines("Exception parse fetch wechat order status.e="), 5);
}

TEST_F(PayChannels, TheWebCashierIsReadyAtOnceAndOpensForTheCreatedOrder)
{
    std::vector<std::string> opened;
    // Records the address instead of opening a browser.
    engine::Links::SetOpener([&](const std::string& url) { opened.push_back(url); });
    LogIn();
    const std::vector<Answer> ready = Init(Provider::AGGREGATE);
    ASSERT_EQ(ready.size(), 1U);
    EXPECT_EQ(ready[0].Code, PayCode::IAS_SUCCESS);
    ZUB::BuyItemInfo info = Info(Provider::AGGREGATE);
    info.UrlScheme = "ab";
    const std::vector<Answer> answers = Buy(info);
    ASSERT_EQ(answers.size(), 1U);
    // The web cashier answers once the order is created and the page opened, not when it is paid.
    // Callers get the order's id as the data.
    EXPECT_EQ(answers[0].Message, "create order success");
    EXPECT_EQ(answers[0].Data, LastOrder().Id);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_TRUE(opened[0].starts_with("https://cashier.test.example/?type=aggregate&lang=")) << opened[0];
    EXPECT_NE(opened[0].find("&order_id=" + LastOrder().Id + "&"), std::string::npos);
    // The scheme is escaped character by character, letters included: a is %61 and b is %62.
    EXPECT_NE(opened[0].find("&url_scheme=%61%62"), std::string::npos);
}

TEST_F(PayChannels, AProxyCalledByItselfAnswersItsInitOnceAndLogsWhatTheJavaSideAnswers)
{
    LogIn();
    int calls = 0;
    // Calls the proxy directly, without SDKPayV3 around it, so a single answer has to be the
    // proxy's own doing.
    ZUB::SDKPayV3Proxy::P(Provider::PAYPAL)
        ->Init(
            [&](PayCode, const std::string&, const ZUB::PayData&) {
                // The callback counts first and then throws. The proxy has to catch and log the
                // exception, and must not take it for a failed init and answer a second time.
                ++calls;
                throw std::runtime_error("a fault of the game");
            },
            ZUB::PayData());
    SettlePay();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SdkLines("Exception do paypal init callback.e=a fault of the game"), 1);

    // Prepares the channel before its products are asked for.
    ASSERT_EQ(Init(Provider::FLEXION).size(), 1U);
    std::vector<Answer> products;
    ZUB::SDKPayV3Proxy::P(Provider::FLEXION)->ProductList({kChest}, Into(products), ZUB::PayData());
    SettlePay();
    ASSERT_EQ(products.size(), 1U);
    EXPECT_EQ(products[0].Code, PayCode::IAS_SUCCESS);
    // A code is masked in the logs as a log-in code would be.
    EXPECT_EQ(SdkLines("Native GetProductList CallBack code: ***,message: ,itemList: java.util.ArrayList"), 1);
}

TEST_F(PayChannels, TheWebCashierSpeaksTheSystemsLanguageAndOnlyTheTwoChineseScriptsByName)
{
    const std::pair<engine::SystemLanguage, std::string> cases[] = {
        {engine::SystemLanguage::ChineseSimplified, "zhHans"},
        {engine::SystemLanguage::ChineseTraditional, "zhHant"},
        {engine::SystemLanguage::Chinese, "zh"},
        {engine::SystemLanguage::German, "de"},
        {engine::SystemLanguage::Unknown, "en"},
    };
    const ZUB::BuyItemInfo info = Info(Provider::AGGREGATE);
    for (const auto& [language, code] : cases) {
        // The language is read when the address is built, so changing the device's profile is
        // enough and the same purchase serves all cases.
        engine::Device::Profile().Language = language;
        const std::string url = ZUB::AggregatePay::CashierUrl(info, "order-1");
        // The closing & is part of the search: without it, "zh" would also be found in an address
        // that says "zhHans".
        EXPECT_NE(url.find("&lang=" + code + "&"), std::string::npos) << url;
    }
}

} // namespace
} // namespace QEL
