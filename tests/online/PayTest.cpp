#include "base/files/File.h"
#include "base/log/Log.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/loop/Lifecycle.h"
#include "engine/tasks/MainThread.h"
#include "online/pay/LPay.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/CollectorService.h"
#include "sdk/eventlog/PendingRecords.h"
#include "sdk/pay/BuyItemInfo.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/pay/SDKPayV3.h"
#include "sdk/pay/SDKPayV3Proxy.h"
#include "sdk/request/Http2.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/SlowDisk.h"
#include "support/core/SecretsKept.h"
#include "support/online/PayHost.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <tuple>

namespace QEL {
namespace {

using Outcome = ZUB::DesktopPlayStore::Outcome;
using testing::ElementsAre;

constexpr const char* kChest = "q7.pearls.chest";

class Purchases : public test::PayHost
{
protected:
    /// Buys the chest and lets everything that follows from it run, heartbeats included.
    Answers Buy(const std::string& product = kChest)
    {
        Pause();
        Answers answers;
        EXPECT_TRUE(LPay::I().BuyItem("shop", product, answers.Callback()));
        SettlePay();
        RunFor(16);
        SettlePay();
        return answers;
    }

    std::vector<std::string> PayRequests() const
    {
        std::vector<std::string> requests;
        for (const std::string& request : Requests()) {
            if (request.find("order") != std::string::npos || request.find("buylist") != std::string::npos) {
                requests.push_back(request);
            }
        }
        return requests;
    }
};

TEST_F(Purchases, AListedProductIsBoughtHonouredOnceAndNothingStaysCached)
{
    std::mutex mutex;
    std::string lines;
    const base::LogListener listener([&](const base::LogMessage& message) {
        const std::scoped_lock lock(mutex);
        lines.append(message.Text).append("\n");
    });
    LogIn();
    StartPay();
    const LPay::IProductItem* item = nullptr;
    ASSERT_TRUE(LPay::I().TryGetProductItem(kChest, item));
    EXPECT_EQ(item->GetFormattedPrice(), "US$4.99");
    EXPECT_FLOAT_EQ(item->GetPrice(), 4.99F);

    EXPECT_THAT(Buy(), ElementsAre(true));
    const sandbox::PayService::Order order = LastOrder();
    EXPECT_EQ(order.State, "honoured");
    EXPECT_EQ(order.Honours, 1);
    EXPECT_EQ(order.CpProduct, kChest);
    EXPECT_EQ(CachedPayments(), 0U);
    EXPECT_TRUE(Store.Owned().empty());
    EXPECT_EQ(Store.Consumed().size(), 1U);
    EXPECT_TRUE(Pay().Refusals().empty());
    {
        // The store's cache tells its own removal.
        const std::scoped_lock lock(mutex);
        EXPECT_NE(lines.find("ZUB=>GPay DeleteCompletePayment\n"), std::string::npos);
        EXPECT_NE(lines.find("ZUB<=GPay DeleteCompletePayment\n"), std::string::npos);
    }

    // The next purchase cancels the finished order first, which stays honoured.
    EXPECT_THAT(Buy("q7.pearls.small"), ElementsAre(true));
    EXPECT_EQ(Pay().Orders().front().State, "honoured");
    EXPECT_EQ(LastOrder().Honours, 1);
}

TEST_F(Purchases, EveryFailureAnswersOnceAndTheNextPurchaseWorks)
{
    LogIn();
    StartPay();
    const std::pair<Outcome, int> failures[] = {
        {Outcome::Cancel, 0}, {Outcome::Fail, 6}, {Outcome::Pending, 0}, {Outcome::LoseService, 0}};
    for (const auto& [outcome, code] : failures) {
        Store.SetNextOutcome(outcome, code);
        if (outcome == Outcome::LoseService) {
            // A lost service is met with a new connection and a second launch, which loses it again.
            Store.SetNextOutcome(outcome, code);
        }
        EXPECT_THAT(Buy(), ElementsAre(false)) << static_cast<int>(outcome);
        const sandbox::PayService::Order failed = LastOrder();
        EXPECT_EQ(failed.State, outcome == Outcome::Pending ? "created" : "cancelled") << static_cast<int>(outcome);
        EXPECT_EQ(failed.Honours, 0);

        EXPECT_THAT(Buy(), ElementsAre(true)) << static_cast<int>(outcome);
        EXPECT_EQ(LastOrder().State, "honoured");
    }
    // The pending purchase is paid at last: it is honoured then, once, though its order was cancelled meanwhile.
    Store.CompletePending();
    SettlePay();
    int honours = 0;
    for (const sandbox::PayService::Order& order : Pay().Orders()) {
        honours += order.Honours;
        EXPECT_LE(order.Honours, 1);
    }
    EXPECT_EQ(honours, 5);
    EXPECT_EQ(CachedPayments(), 0U);
    EXPECT_TRUE(Store.Owned().empty());
}

TEST_F(Purchases, APendingPurchaseStaysCachedAndIsVerifiedAgainUntilItIsPaid)
{
    LogIn();
    StartPay();
    Store.SetNextOutcome(Outcome::Pending, 0);
    EXPECT_THAT(Buy(), ElementsAre(false));
    const sandbox::PayService::Order pending = LastOrder();
    // The store keeps it while it waits for the money: the consume is refused, and the pay service refuses it as
    // unpaid at the purchase and again at the heartbeat.
    EXPECT_EQ(CachedPayments(), 1U);
    EXPECT_TRUE(Store.Consumed().empty());
    const std::vector<std::string> refusals = Pay().Refusals();
    EXPECT_GE(std::ranges::count(refusals, std::to_string(sandbox::PayService::kNotPaid) + " " + pending.Id), 2);

    Store.CompletePending();
    SettlePay();
    EXPECT_EQ(LastOrder().Honours, 1);
    EXPECT_EQ(CachedPayments(), 0U);
    EXPECT_EQ(Store.Consumed().size(), 1U);

    // A consume that finds nothing cached says so on the error console.
    test::ExpectError("ConsumeProduct local list is empty!");
    ZUB::SDKPayV3Proxy::P("gplay")->ConsumeProduct(kChest, pending.Id, ZUB::PayData());
}

TEST_F(Purchases, WithoutTheStoreTheFetchAndThePurchaseFailOnceAndLaterItWorks)
{
    Store.SetAvailable(false);
    LogIn();
    StartPay();
    EXPECT_FALSE(LPay::I().ProductListFetched());
    EXPECT_FALSE(LPay::I().IsFetchingProductList());

    Pause();
    Answers answers;
    EXPECT_TRUE(LPay::I().BuyItem("shop", kChest, answers.Callback()));
    SettlePay();
    RunFor(16);
    SettlePay();
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_TRUE(Pay().Orders().empty());

    Store.SetAvailable(true);
    EXPECT_THAT(Buy(), ElementsAre(true));
    EXPECT_EQ(LastOrder().Honours, 1);
}

TEST_F(Purchases, APurchaseOfAnEarlierRunIsHonouredAtTheFirstFetchAndAnswersNoLaterBuy)
{
    LogIn();
    StartPay();
    EXPECT_THAT(Buy(), ElementsAre(true));
    // Left unconsumed by a run that ended before its verification: the order exists, the store holds the payment.
    Store.SetNextOutcome(Outcome::Cancel);
    EXPECT_THAT(Buy(), ElementsAre(false));
    const std::string earlier = LastOrder().Id;
    Store.HoldPurchase(kChest, earlier, "1|2|3");

    Answers answers;
    Pause();
    EXPECT_TRUE(LPay::I().BuyItem("shop", "q7.pearls.small", answers.Callback()));
    SettlePay();
    RunFor(16);
    SettlePay();
    EXPECT_THAT(answers, ElementsAre(true));
    for (const sandbox::PayService::Order& order : Pay().Orders()) {
        EXPECT_EQ(order.Honours,
                  order.Id == Pay().Orders().front().Id || order.Id == earlier || order.Id == LastOrder().Id ? 1 : 0)
            << order.Id;
    }
    EXPECT_EQ(CachedPayments(), 0U);
}

TEST_F(Purchases, AGameCallbackThatThrowsIsCalledOnceAndAnInnerChargeIsRefusedBeforeAnyFetch)
{
    ThePlayer.InnerCharge = true;
    LogIn();
    StartPay();
    Answers refused;
    Pause();
    EXPECT_FALSE(LPay::I().BuyItem("shop", kChest, refused.Callback()));
    EXPECT_THAT(refused, ElementsAre(false));
    EXPECT_TRUE(Pay().Orders().empty());

    ThePlayer.InnerCharge = false;
    test::AllowError("SDKPayV3.BuyItem exception. the game failed");
    int calls = 0;
    Pause();
    LPay::I().BuyItem("shop", kChest, [&](bool) {
        ++calls;
        throw std::runtime_error("the game failed");
    });
    SettlePay();
    RunFor(16);
    SettlePay();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LastOrder().Honours, 1);
}

TEST_F(Purchases, NoPayOrPurchaseTokenStandsInTheClearInLogsRecordsOrFiles)
{
    std::mutex mutex;
    std::string lines;
    const base::LogListener listener([&](const base::LogMessage& message) {
        const std::scoped_lock lock(mutex);
        lines.append(message.Text).append("\n");
    });
    Sandbox.Get<sandbox::CollectorService>().Enable(true, true);
    LogIn();
    StartPay();
    EXPECT_THAT(Buy(), ElementsAre(true));
    Store.SetNextOutcome(Outcome::Cancel);
    EXPECT_THAT(Buy(), ElementsAre(false));
    // A purchase whose verification the pay service refuses stays in the cache and in the logs of its retries.
    Pay().SetBuyList(sandbox::PayService::DefaultBuyList());
    Store.SetSigningKey("another key");
    EXPECT_THAT(Buy(), ElementsAre(true));
    EXPECT_EQ(CachedPayments(), 1U);

    std::vector<std::string> secrets = Store.Tokens();
    secrets.push_back(PayToken);
    ASSERT_EQ(secrets.size(), 3U);
    std::string records;
    for (const Json& record : Sandbox.Get<sandbox::CollectorService>().BatchRecords()) {
        records += record.Dump();
    }
    for (const Json& event : Sandbox.Get<sandbox::CollectorService>().Events()) {
        records += event.Dump();
    }
    for (const ZUB::TextMap& record : ZUB::PendingRecords::Read()) {
        records += Json::ObjectOf(record).Dump();
    }
    EXPECT_NE(records.find("sdk_pay_verify_order"), std::string::npos);
    std::string logged;
    {
        const std::scoped_lock lock(mutex);
        logged = lines;
    }
    EXPECT_NE(logged.find("HandlePayResultSuccess"), std::string::npos);
    test::ExpectSecretsKept(secrets, Log, {logged, records});
}

/// A fault of the pay service at one step of a purchase: when its order is created, or when the paid purchase is
/// verified.
struct PayServiceFault
{
    const char* Step;
    const char* Route;
    /// Whether the store has charged the purchase when the step meets the fault.
    bool IsCharged;
    sandbox::HttpFault Fault;
    /// Whether each sync of the servers' files to the disk takes a second, as on a busy machine: the pay service saves
    /// an order before it answers its creation.
    bool IsDiskSlow = false;
};

void PrintTo(const PayServiceFault& row, std::ostream* out)
{
    *out << row.Step << " (" << row.Route << "): " << EnumName(row.Fault) << (row.IsDiskSlow ? " on a slow disk" : "");
}

std::vector<PayServiceFault> PayServiceFaults()
{
    std::vector<sandbox::HttpFault> faults = {sandbox::HttpFault::Refuse,    sandbox::HttpFault::Stall,
                                              sandbox::HttpFault::Garbage,   sandbox::HttpFault::Cut,
                                              sandbox::HttpFault::Truncated, sandbox::HttpFault::HugeLength};
    faults.insert(faults.end(), std::begin(sandbox::kUnexpectedAnswers), std::end(sandbox::kUnexpectedAnswers));
    std::vector<PayServiceFault> rows;
    for (const PayServiceFault step : {PayServiceFault{"Order", "/clientorder/create", false},
                                       PayServiceFault{"Verification", "/order/honour/ext", true}}) {
        for (const sandbox::HttpFault fault : faults) {
            rows.push_back(step);
            rows.back().Fault = fault;
        }
    }
    // A silence left by a short limit, after the order's creation, whose answer waits for the disk.
    rows.push_back(rows.back());
    rows.back().Fault = sandbox::HttpFault::Stall;
    rows.back().IsDiskSlow = true;
    return rows;
}

// A pay service that refuses, falls silent, garbles, cuts or states a huge length, or answers with something else than
// its answer, when an order is created or when a paid one is verified: the purchase answers once, nothing hangs, and
// once the service answers again the next purchase is honoured and a paid one that waited is honoured once.
class PayServiceFaultAtAStep : public Purchases, public testing::WithParamInterface<PayServiceFault>
{};

TEST_P(PayServiceFaultAtAStep, ThePurchaseAnswersOnceAndNothingIsHonouredTwice)
{
    // What the client logs of the faults is no fault of this test.
    test::AllowError("");
    LogIn();
    StartPay();
    const PayServiceFault row = GetParam();
    std::optional<test::SlowDisk> slowDisk;
    if (row.IsDiskSlow) {
        slowDisk.emplace(std::chrono::seconds(1),
                         [folder = Sandbox.DataFolder()](std::string_view path) { return path.starts_with(folder); });
    }
    Sandbox.Http().SetFault(row.Route, row.Fault);
    // Silence is left by the request layer's limit, which a short one keeps short; only for the request that meets
    // the fault, since a busy machine, its disk above all, may keep a sound answer longer: the order's creation, which
    // the pay service saves before it answers, failed the verification's row where its silence was as short.
    const struct Unhooked
    {
        Unhooked() = default;
        Unhooked(const Unhooked&) = delete;
        Unhooked& operator=(const Unhooked&) = delete;
        ~Unhooked() { engine::Http::SetRequestHook({}); }
    } unhooked;
    if (row.Fault == sandbox::HttpFault::Stall) {
        engine::Http::SetRequestHook([route = std::string(row.Route)](engine::HttpRequest& request) {
            if (request.Url.find(route) != std::string::npos) {
                request.StallTimeout = base::TimeSpan::FromSeconds(0.5);
            }
        });
    }
    EXPECT_EQ(Buy().size(), 1U);
    engine::Http::SetRequestHook({});
    slowDisk.reset();
    Sandbox.Http().ClearFaults();

    // The next purchase's time covers a heartbeat, which verifies what waits.
    EXPECT_THAT(Buy(), ElementsAre(true));
    EXPECT_EQ(LastOrder().State, "honoured");
    EXPECT_EQ(CachedPayments(), 0U);
    EXPECT_TRUE(Store.Owned().empty());
    // A purchase that the store charged before the fault is honoured once, the others not at all.
    for (const sandbox::PayService::Order& order : Pay().Orders()) {
        EXPECT_EQ(order.Honours, row.IsCharged || order.Id == LastOrder().Id ? 1 : 0) << order.Id;
    }
}

INSTANTIATE_TEST_SUITE_P(EachFault, PayServiceFaultAtAStep, testing::ValuesIn(PayServiceFaults()),
                         [](const testing::TestParamInfo<PayServiceFault>& info) {
                             return info.param.Step + EnumName(info.param.Fault) +
                                    (info.param.IsDiskSlow ? "OnASlowDisk" : "");
                         });

TEST_F(Purchases, EachVerificationChainCountsItsOwnTenAttempts)
{
    LogIn();
    StartPay();
    // Two paid purchases whose verification fails every time: each chain makes ten requests, whatever the other does.
    Sandbox.Http().SetFault("/order/honour/ext", sandbox::HttpFault::Refuse);
    EXPECT_THAT(Buy(), ElementsAre(true));
    EXPECT_THAT(Buy("q7.pearls.small"), ElementsAre(true));
    EXPECT_EQ(CachedPayments(), 2U);
    Sandbox.Http().ClearJournal();
    RunFor(16);
    SettlePay();
    EXPECT_EQ(Sandbox.Http().Journal("/order/honour/ext").size(), 20U);

    // Once the service answers again, the next heartbeat gets both honoured, and the cache empties.
    Sandbox.Http().ClearFaults();
    RunFor(16);
    SettlePay();
    EXPECT_EQ(CachedPayments(), 0U);
    for (const sandbox::PayService::Order& order : Pay().Orders()) {
        EXPECT_EQ(order.Honours, 1) << order.Id;
    }
}

TEST_F(Purchases, TheHeartbeatRestsInTheBackgroundAndTheReturnVerifiesWhatWaits)
{
    LogIn();
    StartPay();
    Sandbox.Http().SetFault("/order/honour/ext", sandbox::HttpFault::Refuse);
    EXPECT_THAT(Buy(), ElementsAre(true));
    ASSERT_EQ(CachedPayments(), 1U);
    Sandbox.Http().ClearFaults();

    engine::Lifecycle::SetPaused(true);
    SettlePay();
    Sandbox.Http().ClearJournal();
    RunFor(31);
    SettlePay();
    EXPECT_TRUE(Sandbox.Http().Journal("/order/honour/ext").empty());
    EXPECT_EQ(CachedPayments(), 1U);

    engine::Lifecycle::SetPaused(false);
    SettlePay();
    RunFor(16);
    SettlePay();
    EXPECT_FALSE(Sandbox.Http().Journal("/order/honour/ext").empty());
    EXPECT_EQ(CachedPayments(), 0U);
    EXPECT_EQ(LastOrder().Honours, 1);
}

TEST_F(Purchases, AnOrderHonouredBeforeItsAnswerWasHeardLeavesTheCacheAtItsNextVerification)
{
    LogIn();
    StartPay();
    // The service honours the order, and the answer is lost on the way: the retry hears that it is honoured.
    Sandbox.Http().SetFault("/order/honour/ext", sandbox::HttpFault::Cut, 1);
    EXPECT_THAT(Buy(), ElementsAre(true));
    const sandbox::PayService::Order order = LastOrder();
    EXPECT_EQ(order.Honours, 1);
    EXPECT_THAT(Pay().Refusals(), ElementsAre("5017 " + order.Id));
    EXPECT_EQ(CachedPayments(), 0U);
    RunFor(16);
    SettlePay();
    EXPECT_EQ(Pay().Refusals().size(), 1U);
}

TEST_F(Purchases, TheOrderListIsVersionedPrivateAndSealedAndAnUnreadableOneIsKeptAsideAndReadFromItsCopy)
{
    LogIn();
    StartPay();
    EXPECT_THAT(Buy(), ElementsAre(true));
    const std::string path = ZUB::GlobalUtil::sPayOrderListPath();
    const std::string text = File::ReadText(path);
    EXPECT_EQ(Json::Parse(text).Get("version").IntOr(0), ZUB::PayFiles::kVersion);
    EXPECT_EQ(text.find(PayToken), std::string::npos);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::optional<JsonObject> orders = ZUB::PayFiles::ReadOrders(path);
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->at(LastOrder().Id).Get("PayToken").Text(), PayToken);

    // The copy of the last save stands in for a list that does not read, and the order of the first purchase stays.
    test::ExpectError("The pay file in");
    const std::string first = LastOrder().Id;
    File::WriteText(path, "{\"version\": 1, \"orders\": [");
    EXPECT_THAT(Buy("q7.pearls.small"), ElementsAre(true));
    EXPECT_EQ(File::ReadText(path + ".unreadable"), "{\"version\": 1, \"orders\": [");
    EXPECT_EQ(LastOrder().Honours, 1);
    EXPECT_TRUE(ZUB::PayFiles::ReadOrders(path)->contains(first));
}

TEST_F(Purchases, AChannelCallThatThrowsAnswersTheGameAndFreesTheNextPurchase)
{
    LogIn();
    StartPay();
    test::AllowError("SDKPayV3.BuyItem");
    Channel.Define("SetPayExtraInfo", [](const JavaObject&, const JavaValue&) {
        throw engine::JavaException("java.lang.IllegalStateException: no activity");
    });
    EXPECT_THAT(Buy(), ElementsAre(false));
    Channel.DefineVariadic("SetPayExtraInfo", [](const engine::JavaList&) { return JavaValue(); });
    EXPECT_THAT(Buy(), ElementsAre(true));
}

TEST_F(Purchases, WithoutABillingLibraryTheFetchIsAnsweredAndThePurchaseRefused)
{
    engine::Java::RegisterClass("com.android.billingclient.api.BillingClient")
        .DefineVariadic("newBuilder", [](const engine::JavaList&) -> JavaValue {
            throw engine::JavaException("java.lang.NoClassDefFoundError: com/android/billingclient/api/BillingClient");
        });
    test::ExpectError("startSetup error! mBillingClient = null");
    LogIn();
    StartPay();
    EXPECT_FALSE(LPay::I().IsFetchingProductList());
    EXPECT_FALSE(LPay::I().ProductListFetched());
    Answers answers;
    Pause();
    EXPECT_TRUE(LPay::I().BuyItem("shop", kChest, answers.Callback()));
    SettlePay();
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_TRUE(Pay().Orders().empty());
}

TEST_F(Purchases, AStoreWithoutProductDetailsAnswersTheWaitingFetchAndPurchaseOnce)
{
    Store.SetFeatureSupported(false);
    LogIn();
    StartPay();
    EXPECT_FALSE(LPay::I().ProductListFetched());
    EXPECT_FALSE(LPay::I().IsFetchingProductList());
    Answers answers;
    Pause();
    EXPECT_TRUE(LPay::I().BuyItem("shop", kChest, answers.Callback()));
    SettlePay();
    EXPECT_THAT(answers, ElementsAre(false));
}

// A purchase that a later one replaces, and one that comes too soon after a launch, are answered: their callers would
// wait for good.
TEST_F(Purchases, APlayPurchaseThatIsReplacedOrComesTooSoonAfterALaunchIsAnswered)
{
    LogIn();
    StartPay();
    Store.SetNextOutcome(Outcome::Cancel);
    ZUB::SDKPayV3Proxy* play = ZUB::SDKPayV3Proxy::P(ZUB::SDKPayV3Proxy::Provider::GOOGLE_PAY);
    ASSERT_TRUE(play);
    ZUB::BuyItemInfo info;
    info.AccountID = "1";
    info.ServerID = "1";
    info.CharacterID = "1";
    info.ProductID = kChest;
    info.CPProduct = kChest;
    std::vector<ZUB::PayCode> replaced;
    std::vector<ZUB::PayCode> tooSoon;
    const auto into = [](std::vector<ZUB::PayCode>& codes) {
        return [&codes](ZUB::PayCode code, const std::string&, const ZUB::PayData&) { codes.push_back(code); };
    };
    play->Buy(info, "first-order", into(replaced), ZUB::PayData());
    play->Buy(info, "second-order", into(tooSoon), ZUB::PayData());
    SettlePay();
    EXPECT_THAT(replaced, ElementsAre(ZUB::PayCode::IAS_ERROR_UNKNOWN_ERROR));
    EXPECT_THAT(tooSoon, ElementsAre(ZUB::PayCode::IAS_IN_PROGRESS));
}

TEST_F(Purchases, AListThatDoesNotReadWholeLeavesTheLastGoodOneInPlace)
{
    LogIn();
    StartPay();
    std::vector<Json> broken = sandbox::PayService::DefaultBuyList();
    broken.back().Remove("quantity");
    Pay().SetBuyList(broken);
    test::AllowError("SDKPayV3.GetProductList data exception.");
    Answers fetched;
    Pause();
    LPay::I().FetchProductList(fetched.Callback());
    SettlePay();
    EXPECT_THAT(fetched, ElementsAre(false));
    const LPay::IProductItem* item = nullptr;
    ASSERT_TRUE(LPay::I().TryGetProductItem(kChest, item));
    EXPECT_EQ(item->GetFormattedPrice(), "US$4.99");
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the list of
// products: the classic fetch fails once and keeps the last good list, and the new path answers once, with a failure
// that says why and no list.
TEST_F(Purchases, AnAnswerOfAnotherKindInPlaceOfTheProductsFailsBothPathsOnce)
{
    LogIn();
    StartPay();
    test::AllowError("");
    for (const sandbox::HttpFault fault : sandbox::kUnexpectedAnswers) {
        Sandbox.Http().SetFault("/buylist", fault);
        Answers fetched;
        Pause();
        LPay::I().FetchProductList(fetched.Callback());
        SettlePay();
        EXPECT_THAT(fetched, ElementsAre(false)) << static_cast<int>(fault);
        const LPay::IProductItem* item = nullptr;
        ASSERT_TRUE(LPay::I().TryGetProductItem(kChest, item)) << static_cast<int>(fault);
        EXPECT_EQ(item->GetFormattedPrice(), "US$4.99") << static_cast<int>(fault);

        std::vector<std::tuple<ZUB::PayCode, std::string, bool>> answers;
        ZUB::SDKPayV3::GetAllProductList(
            "gplay", [&](ZUB::PayCode code, const std::string& message, const std::optional<ZUB::PayEntries>& list) {
                answers.emplace_back(code, message, list.has_value());
            });
        SettlePay();
        ASSERT_EQ(answers.size(), 1U) << static_cast<int>(fault);
        EXPECT_NE(std::get<0>(answers[0]), ZUB::PayCode::IAS_SUCCESS) << static_cast<int>(fault);
        EXPECT_NE(std::get<1>(answers[0]), "") << static_cast<int>(fault);
        EXPECT_FALSE(std::get<2>(answers[0])) << static_cast<int>(fault);
        Sandbox.Http().ClearFaults();
    }
}

TEST_F(Purchases, TheNewProductPathWritesTheStoresPricesIntoTheBuyListAndAnswersOnTheMainThread)
{
    LogIn();
    StartPay();
    Pause();
    std::vector<std::pair<ZUB::PayCode, ZUB::PayEntries>> answers;
    ZUB::SDKPayV3::GetAllProductList(
        "gplay", [&](ZUB::PayCode code, const std::string&, const std::optional<ZUB::PayEntries>& list) {
            EXPECT_TRUE(engine::MainThread::IsCurrent());
            answers.emplace_back(code, list.value_or(ZUB::PayEntries()));
        });
    EXPECT_TRUE(answers.empty());
    SettlePay();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].first, ZUB::PayCode::IAS_SUCCESS);
    ASSERT_EQ(answers[0].second.size(), 3U);
    for (const ZUB::PayEntry& entry : answers[0].second) {
        EXPECT_EQ(entry->Get("formatted_price").Text(), "US$" + entry->Get("price").Text());
        EXPECT_EQ(entry->Get("price_country").Text(), "USD");
        EXPECT_TRUE(entry->Get("original_data").IsArray());
        EXPECT_FALSE(entry->Get("name").Text().empty());
    }
}

TEST_F(Purchases, TheNewProductPathTellsTheGameAndTheEventLogOfAStoreThatFails)
{
    Sandbox.Get<sandbox::CollectorService>().Enable(true, true);
    Store.SetAvailable(false);
    LogIn();
    StartPay();
    Pause();
    std::vector<std::pair<ZUB::PayCode, std::string>> answers;
    ZUB::SDKPayV3::GetAllProductList(
        "gplay", [&](ZUB::PayCode code, const std::string& message, const std::optional<ZUB::PayEntries>& list) {
            EXPECT_FALSE(list.has_value());
            answers.emplace_back(code, message);
        });
    SettlePay();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].first, ZUB::PayCode::IAS_ERROR_GOOGLE_SDK_ERROR);
    EXPECT_TRUE(answers[0].second.starts_with("Get 3rd product list failed: code=IAS_ERROR_GOOGLE_SDK_ERROR message="))
        << answers[0].second;
    const JsonArray events = Sandbox.Get<sandbox::CollectorService>().Events();
    EXPECT_EQ(std::ranges::count_if(events,
                                    [&](const Json& event) {
                                        const std::string text = event.Dump();
                                        return text.find("channel_gpl") != std::string::npos &&
                                               text.find("Get 3rd product list failed") != std::string::npos;
                                    }),
              1);
}

// How a store payment ended reaches the pay service as one report for each of its orders, and a success reaches the
// event log besides.
TEST_F(Purchases, ThePaymentStateIsReportedForEachOrderThatThePlatformNames)
{
    using ZUB::PayCode;
    Sandbox.Get<sandbox::CollectorService>().Enable(true, true);
    LogIn();
    const Json twoPurchases = Json::Array({Json::Object({{"iap_data", R"({"orderId":"GPA.1"})"}}),
                                           Json::Object({{"iap_data", R"({"orderId":"GPA.2"})"}, {"order_id", "own"}}),
                                           Json::Object({{"iap_data", "{}"}})});
    struct Case
    {
        PayCode Code;
        std::string Platform;
        std::string OrderId;
        ZUB::PayData Data;
        std::vector<std::string> States;
        std::vector<std::string> Successes;
    };
    const std::vector<Case> cases{
        // The second purchase names its own order, which the third keeps.
        {PayCode::IAS_ERROR_PAYMENT_IS_CANCEL,
         "gplay",
         "given",
         twoPurchases,
         {"pay_status=2 client_order_id=given channel_order_id=GPA.1",
          "pay_status=2 client_order_id=own channel_order_id=GPA.2",
          "pay_status=2 client_order_id=own channel_order_id="},
         {}},
        {PayCode::IAS_SUCCESS,
         "gplay",
         "o-3",
         nullptr,
         {"pay_status=1 client_order_id=o-3 channel_order_id= none_pay_result=True"},
         {R"({"platform":"gplay","platformOrderID":"o-3","thirdOrderID":""})"}},
        {PayCode::IAS_SUCCESS, "gplay", "", nullptr, {}, {}},
        {PayCode::IAS_SUCCESS,
         "ios",
         "o-4",
         R"({"transaction_id":"T-4","callback_time":"1700000000"})",
         {"pay_status=1 client_order_id=o-4 channel_order_id=T-4 local_time=1700000000"},
         {R"({"platform":"ios","platformOrderID":"o-4","thirdOrderID":"T-4","callbackTime":"1700000000"})"}},
        {PayCode::IAS_SUCCESS,
         "ios",
         "o-5",
         R"({"transaction_id":"T-5","callback_time":" "})",
         {"pay_status=1 client_order_id=o-5 channel_order_id=T-5 local_time= "},
         {R"({"platform":"ios","platformOrderID":"o-5","thirdOrderID":"T-5"})"}},
        {PayCode::IAS_ERROR_UNKNOWN_ERROR,
         "huaweihms",
         "o-6",
         R"({"in_app_purchase_data":"{\"orderId\":\"H-6\"}"})",
         {"pay_status=0 client_order_id=o-6 channel_order_id=H-6"},
         {}},
        {PayCode::IAS_SUCCESS, "ios", "o-7", nullptr, {}, {}},
        {PayCode::IAS_SUCCESS, "huaweihms", "o-8", nullptr, {}, {}},
        {PayCode::IAS_SUCCESS, "aggregate", "o-9", R"({"transaction_id":"T-9"})", {}, {}},
    };
    const auto successes = [this] {
        std::vector<std::string> messages;
        for (const Json& event : Sandbox.Get<sandbox::CollectorService>().Events()) {
            if (event.At("action") == "pay_success") {
                EXPECT_EQ(event.At("code"), "IAS_SUCCESS");
                messages.push_back(Json::Parse(event.At("msg").AsString()).Dump());
            }
        }
        return messages;
    };
    for (const Case& c : cases) {
        const size_t statesBefore = Pay().PaymentStates().size();
        const size_t successesBefore = successes().size();
        ZUB::SDKPayV3::SendPayLog(c.Code, c.Platform, c.OrderId, c.Data);
        SettlePay();
        const std::vector<Json> all = Pay().PaymentStates();
        std::vector<std::string> states;
        for (size_t i = statesBefore; i < all.size(); ++i) {
            std::string line;
            for (const auto& [key, value] : all[i].AsObject()) {
                // The request layer adds the game's id to every request.
                if (key == "client_id") {
                    continue;
                }
                line += (line.empty() ? "" : " ") + key + "=" + value.AsString();
            }
            states.push_back(line);
        }
        // The reports of one payment travel side by side, so they may arrive in any order.
        EXPECT_THAT(states, testing::UnorderedElementsAreArray(c.States)) << c.Platform << " " << c.OrderId;
        const std::vector<std::string> uploads = successes();
        EXPECT_EQ(
            std::vector<std::string>(uploads.begin() + static_cast<std::ptrdiff_t>(successesBefore), uploads.end()),
            c.Successes)
            << c.Platform << " " << c.OrderId;
    }
}

TEST_F(Purchases, CurrencyFormatsAreLookedUpByTheExactCode)
{
    std::string format;
    EXPECT_FALSE(CurrencyFormatter::TryGetCurrencyFormatter("USD", format));
    ASSERT_TRUE(CurrencyFormatter::TryGetCurrencyFormatter("usd", format));
    EXPECT_EQ(format, "US${0}");
}

} // namespace
} // namespace QEL
