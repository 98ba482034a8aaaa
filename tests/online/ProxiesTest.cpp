/*
 * Drives the analytics proxies for attribution, Facebook and Firebase through the SDKAnalytics
 * facade, with recording fakes in place of the real SDKs. The fixture installs the fakes in static
 * slots and then registers the proxies. A test calls the facade, plays the SDK's answer by hand
 * through a callback that the fake has kept, and reads what the fake recorded. Answers that come
 * back through such a callback are checked only after SDKMgr::Update has run.
 */
#include "base/files/File.h"
#include "core/events/EventMgr.h"
#include "core/sdkhost/SDKMgr.h"
#include "online/Bootstrap.h"
#include "online/analytics/AdjustAnalyticsProxy.h"
#include "online/analytics/FacebookAnalyticsProxy.h"
#include "online/analytics/FirebaseAnalyticsProxy.h"
#include "online/analytics/SDKAnalytics.h"
#include "online/handler/SDKHandler.h"
#include "online/outside/FacebookSdk.h"
#include "support/online/OnlineTest.h"

#include <string>
#include <vector>

namespace QEL {
namespace {

using Mode = SDKAnalytics::Mode;
using Parameter = SDKAnalyticsParameter;

// Stays passive: it keeps what it is given and reports nothing until a test calls Report.
struct FakeAttribution : AttributionSdk
{
    void Start(const Config& config, std::function<void(const AttributionInfo&)> onAttribution) override
    {
        // Empty until Start is called, so a test can tell a start from none before it reads the
        // configuration.
        Started = config;
        Report = std::move(onAttribution);
    }
    void TrackEvent(const Event& event) override { Events.push_back(event); }
    void AddSessionPartnerParameter(const std::string&, const std::string&) override {}
    void AddSessionCallbackParameter(const std::string& key, const std::string& value) override
    {
        SessionCallback[key] = value;
    }
    void RemoveSessionPartnerParameter(const std::string&) override {}
    void RemoveSessionCallbackParameter(const std::string&) override {}
    void ResetSessionPartnerParameters() override {}
    void ResetSessionCallbackParameters() override {}
    void OnPause() override {}
    void OnResume() override {}
    std::string GetAdid() override { return "adid-1"; }
    void SetDeviceToken(const std::string&) override {}

    std::optional<Config> Started;
    std::function<void(const AttributionInfo&)> Report;
    std::vector<Event> Events;
    OrderedMap<std::string, std::string> SessionCallback;
};

struct FakeFacebook : FacebookSdk
{
    // One shape for both kinds of call. For a purchase, Name holds the currency code, since
    // LogPurchase gets no event name.
    struct Logged
    {
        std::string Name;
        std::optional<float> Sum;
        Parameters Values;
        bool IsPurchase = false;
    };

    bool IsInitialized() const override { return true; }
    // Answers inside the call, unlike the Firebase fake, so a Facebook start leaves nothing
    // pending.
    void Init(Action<> onInitialized) override { onInitialized(); }
    std::string AppId() const override { return "1234"; }
    std::string GraphApiVersion() const override { return "v17.0"; }
    void ActivateApp() override {}
    void LogAppEvent(const std::string& name, std::optional<float> sum, const Parameters& values) override
    {
        // The three values leave IsPurchase at its default of false.
        Events.push_back({name, sum, values});
    }
    void LogPurchase(float amount, const std::string& currency, const Parameters& values) override
    {
        Events.push_back({currency, amount, values, true});
    }
    void ShareLink(const std::string&, const std::string&, const std::string&) override {}

    std::vector<Logged> Events;
};

struct FakeFirebase : FirebaseSdk
{
    void CheckDependencies(CheckCallback done) override
    {
        // The answer is held back, which lets a test act between the start and the end of the
        // check. A second check would overwrite Done and show in the count.
        ++Checks;
        Done = std::move(done);
    }
    // Keeps the name alone; the parameters of a Firebase event cannot be checked through this
    // fake.
    void LogEvent(const std::string& name, const std::vector<Parameter>&) override { Events.push_back(name); }
    void ResetAnalyticsData() override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetSessionTimeoutDuration(TimeSpan) override {}
    void SetUserId(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}

    int Checks = 0;
    CheckCallback Done;
    std::vector<std::string> Events;
};

class ProxiesTest : public test::OnlineTest
{
protected:
    ProxiesTest()
    {
        // The SDKs go in before the proxies: BootstrapInit registers no attribution proxy when no
        // SDK is installed. The fakes already exist here, because member initializers run before
        // the constructor's body.
        AttributionSdk::Install(Attribution);
        FacebookSdk::Install(Facebook);
        FirebaseSdk::Install(Firebase);
        AdjustAnalyticsProxy::BootstrapInit();
        FacebookAnalyticsProxy::BootstrapInit();
        FirebaseAnalyticsProxy::BootstrapInit();
    }

    void TearDown() override
    {
        // The proxy's state and the installed SDKs are static and would outlast the fixture, so
        // they are cleared by hand.
        AdjustAnalyticsProxy::Reset();
        AttributionSdk::Install(nullptr);
        FacebookSdk::Install(nullptr);
        FirebaseSdk::Install(nullptr);
        OnlineTest::TearDown();
    }

    // The default secret has five numeric parts; a test passes its own to try one that cannot be
    // read.
    void StartAdjust(std::vector<std::string> secret = {"1", "2", "3", "4", "5"})
    {
        SDKAnalytics::Init(Mode::Adjust, nullptr, "token", "udid", "", false, secret);
    }

    std::shared_ptr<FakeAttribution> Attribution = std::make_shared<FakeAttribution>();
    std::shared_ptr<FakeFacebook> Facebook = std::make_shared<FakeFacebook>();
    std::shared_ptr<FakeFirebase> Firebase = std::make_shared<FakeFirebase>();
};

// The online plug-ins are made once for the process and registered at each start: a start after the plug-ins were
// put back as they stood before the first, as the end of a test puts them back, registers them again.
TEST_F(ProxiesTest, EachStartRegistersTheOnlinePlugInsAgainWhereThePlugInsWerePutBack)
{
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // An empty list leaves no plug-in registered, so the names found below come from this
        // pass's BootstrapOnline alone.
        SDKMgr::RestorePlugIns({});
        BootstrapOnline();
        std::vector<std::string> names;
        for (const Ptr<SDKBase>& plugIn : SDKMgr::PlugIns()) {
            names.push_back(plugIn->IdentifyID);
        }
        // Matches the whole list in any order: a plug-in registered twice fails as surely as one
        // left out.
        EXPECT_THAT(names, testing::UnorderedElementsAre("SDKDebug", "SDKHelper", "SDKAnalytics", "SDKShare"));
    }
}

TEST_F(ProxiesTest, WithoutAnSdkNoProxyIsRegisteredAndTheFacadeDoesNothing)
{
    // The fixture's constructor has already registered the proxies, so they must go before the
    // start without an SDK is tried.
    Analytics::Proxy::Reset();
    AttributionSdk::Install(nullptr);
    AdjustAnalyticsProxy::BootstrapInit();
    EXPECT_EQ(Analytics::Proxy::P(Mode::Adjust), nullptr);
    bool called = false;
    SDKAnalytics::Init(Mode::Adjust, [&](auto...) { called = true; }, "", "", "", false);
    SDKAnalytics::TraceEvent(Mode::Adjust, "login");
    EXPECT_FALSE(called);
    // No value means that no proxy answers for the mode. A registered proxy that has not started
    // gives an empty string instead, as the next test shows.
    EXPECT_EQ(SDKAnalytics::GetADID(Mode::Adjust), std::nullopt);
    EXPECT_EQ(SDKAnalytics::GetADID(Mode::AppsFlyer), std::nullopt);
}

TEST_F(ProxiesTest, TheAttributionStartsWithTheSecretOrWithoutOneItCannotRead)
{
    // The expected error is declared before the call that logs it.
    test::ExpectError("!AdjustInited GetADID....");
    EXPECT_EQ(SDKAnalytics::GetADID(Mode::Adjust), "");

    // One part that is not a number, the "x", drops the whole secret; the start still goes ahead
    // with the token alone.
    StartAdjust({"1", "2", "x", "4", "5"});
    ASSERT_TRUE(Attribution->Started);
    EXPECT_EQ(Attribution->Started->AppToken, "token");
    EXPECT_FALSE(Attribution->Started->AppSecret);
    EXPECT_FALSE(Attribution->Started->IsSandbox);
    EXPECT_EQ(Attribution->SessionCallback.at("open_udid"), "udid");
    EXPECT_EQ(SDKAnalytics::GetADID(Mode::Adjust), "adid-1");

    // The value under "__revenue" becomes the event's revenue, 4.99, and is not passed on as a
    // callback parameter as well.
    const SDKAnalytics::Parameters revenue{Parameter::Double("__revenue", 4.99)};
    SDKAnalytics::TraceEventList(Mode::Adjust, "buy", &revenue);
    ASSERT_EQ(Attribution->Events.size(), 1U);
    EXPECT_EQ(Attribution->Events[0].RevenueUsd, 4.99);
    EXPECT_TRUE(Attribution->Events[0].CallbackParameters.empty());
}

TEST_F(ProxiesTest, AChangedAttributionIsKeptInItsFileAndAnnounced)
{
    // The record holds one field per line, in fixed order: the campaign is the fourth, the click
    // label the sixth and the tracker name the seventh.
    File::WriteText(AdjustAnalyticsProxy::AdjustAttributionInfoRecordPath(), "a\nn\ng\nc\ncr\nl\ntracker\ntt\n");
    // The file is read by the start, so until then there is no tracker name although the file
    // exists.
    EXPECT_EQ(AdjustAnalyticsProxy::TrackerName(), std::nullopt);
    StartAdjust();
    EXPECT_EQ(AdjustAnalyticsProxy::TrackerName(), "tracker");

    int announced = 0;
    EventMgr::I().RegisterEvent("test", [&](const TEventAdjustAttributionChanged&) { ++announced; });
    // Copies the current attribution so that just the two fields set below differ from the record.
    AttributionInfo fresh = AdjustAnalyticsProxy::Attribution();
    fresh.campaign = "spring";
    // An empty field is written as the word "empty", which is why the sixth line changes from "l"
    // to "empty".
    fresh.clickLabel = "";
    Attribution->Report(fresh);
    SDKMgr::Update();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(File::ReadText(AdjustAnalyticsProxy::AdjustAttributionInfoRecordPath()),
              "a\nn\ng\nspring\ncr\nempty\ntracker\ntt\n");

    // With the file gone, a report equal to the current attribution must not write it again. It is
    // still announced, so the count rises to 2 while the campaign stays "spring".
    File::Delete(AdjustAnalyticsProxy::AdjustAttributionInfoRecordPath());
    Attribution->Report(AdjustAnalyticsProxy::Attribution());
    SDKMgr::Update();
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(File::Exists(AdjustAnalyticsProxy::AdjustAttributionInfoRecordPath()));
    EXPECT_EQ(AdjustAnalyticsProxy::CampaignName(), "spring");
}

TEST_F(ProxiesTest, AFacebookPurchaseTakesItsSumAndCurrencyOutOfTheParameters)
{
    SDKAnalytics::Init(Mode::Facebook, nullptr, "", "", "", false);
    // "__purchase" selects LogPurchase by its presence, even with the value 0. The sum and the
    // currency become arguments, which leaves "item" as the one parameter.
    const SDKAnalytics::Parameters purchase{Parameter::Int("__purchase", 0), Parameter::Double("__sum", 4.99),
                                            Parameter::Text("fb_currency", "USD"), Parameter::Int("item", 3)};
    SDKAnalytics::TraceEventList(Mode::Facebook, "fb_mobile_purchase", &purchase);
    // Without "__purchase" the sum is still taken out, but the currency stays among the
    // parameters.
    const SDKAnalytics::Parameters event{Parameter::Double("__sum", 4.99), Parameter::Text("fb_currency", "USD"),
                                         Parameter::Int("item", 3)};
    SDKAnalytics::TraceEventList(Mode::Facebook, "spend", &event);
    SDKAnalytics::TraceEventD(Mode::Facebook, "half", "share", 0.5);

    ASSERT_EQ(Facebook->Events.size(), 3U);
    EXPECT_TRUE(Facebook->Events[0].IsPurchase);
    EXPECT_EQ(Facebook->Events[0].Name, "USD");
    EXPECT_FLOAT_EQ(*Facebook->Events[0].Sum, 4.99f);
    EXPECT_EQ(Facebook->Events[0].Values.Keys(), std::vector<std::string>{"item"});
    EXPECT_FALSE(Facebook->Events[1].IsPurchase);
    EXPECT_EQ(Facebook->Events[1].Values.Keys(), (std::vector<std::string>{"fb_currency", "item"}));
    EXPECT_EQ(Facebook->Events[2].Values.at("share"), "0.5");

    // A repeated key is refused with an exception; neither value silently wins.
    const SDKAnalytics::Parameters twice{Parameter::Int("a", 1), Parameter::Int("a", 2)};
    EXPECT_THROW(SDKAnalytics::TraceEventList(Mode::Facebook, "twice", &twice), std::invalid_argument);
}

TEST_F(ProxiesTest, OneDependencyCheckServesEveryStartAndEventsBeforeItAreDropped)
{
    std::vector<int> answers;
    // Both starts come before the check is answered: the second joins the pending check, and its
    // callback waits with the first.
    SDKAnalytics::Init(Mode::Firebase, [&](auto...) { answers.push_back(1); }, "", "", "", false);
    // In debug mode each operation that the check holds back says so.
    SDKAnalytics::Init(Mode::Firebase, [&](auto...) { answers.push_back(2); }, "", "", "", true);
    // Dropped, not queued: after the check succeeds the fake has "late" and no "early".
    SDKAnalytics::TraceEvent(Mode::Firebase, "early");
    SDKAnalytics::SetMinimumSessionDuration(Mode::Firebase, TimeSpan::FromSeconds(10));
    EXPECT_EQ(Firebase->Checks, 1);
    EXPECT_EQ(Log.Count("TraceEvent: the analytics SDK cannot be used yet"), 1);
    EXPECT_EQ(Log.Count("SetMinimumSessionDuration: the analytics SDK cannot be used yet"), 1);

    // Plays the SDK's answer to the one check; the Update after it lets both callbacks run, in the
    // order of the starts.
    Firebase->Done(0, "Available");
    SDKMgr::Update();
    EXPECT_EQ(answers, (std::vector<int>{1, 2}));
    SDKAnalytics::TraceEvent(Mode::Firebase, "late");
    SDKAnalytics::SetMinimumSessionDuration(Mode::Firebase, TimeSpan::FromSeconds(10));
    EXPECT_EQ(Firebase->Events, std::vector<std::string>{"late"});
    // The text matches both messages counted above, so a total still at 2 means that the later
    // calls added none.
    EXPECT_EQ(Log.Count("cannot be used yet"), 2);
}

TEST_F(ProxiesTest, AnOldUsersPurchaseGoesOnlyToTheAnalytics)
{
    struct Purchase : IPurchaseInfo
    {
        bool IsOldUser() const override { return Old; }
        float Price() const override { return 4.99f; }
        std::string Currency() const override { return "USD"; }
        std::string ProductType() const override { return "gems"; }
        std::string ProductId() const override { return "gems_1"; }
        int ItemCount() const override { return 1; }
        // Flipped by the test so that one object serves as an old user's purchase and then as a
        // new user's.
        bool Old = true;
    };
    StartAdjust();
    SDKAnalytics::Init(Mode::Firebase, nullptr, "", "", "", false);
    // The check has to be answered and pumped first, or the purchase event would be dropped like
    // any early one.
    Firebase->Done(0, "Available");
    SDKMgr::Update();

    Purchase purchase;
    SDKHandler::I().TracePurchase(purchase);
    EXPECT_EQ(Firebase->Events, std::vector<std::string>{"purchase"});
    EXPECT_TRUE(Facebook->Events.empty());
    EXPECT_TRUE(Attribution->Events.empty());

    // For a new user the same purchase reaches Facebook and the attribution too. Facebook gets no
    // Init call in this test.
    purchase.Old = false;
    SDKHandler::I().TracePurchase(purchase);
    EXPECT_EQ(Facebook->Events.size(), 1U);
    ASSERT_EQ(Attribution->Events.size(), 1U);
    // The price starts as a float, and 4.99f widened to double is not equal to 4.99, so the
    // revenue is narrowed before it is compared.
    EXPECT_FLOAT_EQ(static_cast<float>(*Attribution->Events[0].RevenueUsd), 4.99f);
}

} // namespace
} // namespace QEL
