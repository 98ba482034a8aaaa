/*
 * Kills client processes shortly after the store launches their purchase, and checks that a
 * restarted client gets each order honoured exactly once. The sandbox with the pay service lives
 * in the parent and outlasts the clients, so its orders pile up from run to run. A client learns
 * its role from environment variables, works on files in one shared folder, and reports back in
 * printed lines that the parent waits for or reads as figures. The buying client must be gone
 * before the restart begins, since both use the same profile and store file.
 */
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/random/Random.h"
#include "base/text/Parse.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"
#include "online/pay/LPay.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/Sandbox.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/TestChild.h"
#include "support/online/PayHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace QEL {
namespace {

/// Where the parent keeps what its client processes share: settings, the store key, the profile and the store.
constexpr const char* kFolderVariable = "Q7_PAY_KILL_FOLDER";
/// "1" for a client that buys and is killed, "0" for the restart after it.
constexpr const char* kBuyVariable = "Q7_PAY_KILL_BUY";
/// How many purchases are killed; the default keeps the test short.
constexpr const char* kRunsVariable = "Q7_PAY_KILL_RUNS";
constexpr const char* kChest = "q7.pearls.chest";

std::string FolderFile(const std::string& folder, const char* name)
{
    return Path::Combine(folder, name);
}

/// One client process, which prints its lines after "pay:".
class Client : public test::TestChild
{
public:
    Client(const std::string& folder, bool buys)
        : TestChild("PayKillChild.*",
                    {std::string(kFolderVariable) + "=" + folder, std::string(kBuyVariable) + "=" + (buys ? "1" : "0")},
                    "pay:")
    {}
};

TEST(PurchaseKills, AClientKilledAfterTheStoresSuccessHasTheOrderHonouredOnceAfterItsRestart)
{
    // Declared before the sandbox, so it is destroyed after it: the sandbox keeps its data in
    // here.
    const TemporaryFolder folder;
    sandbox::Sandbox box({.DataFolder = FolderFile(folder.Root(), "sandbox")});
    sandbox::ClientSettingsFor(box).Save(FolderFile(folder.Root(), "settings.json"));
    // The client's store signs purchases with this key; under another one the pay service would
    // refuse to verify them.
    File::WriteText(FolderFile(folder.Root(), "store.key"), box.Get<sandbox::PayService>().StoreKey());
    const char* runsText = std::getenv(kRunsVariable);
    const int runs = runsText ? Parse<int>(runsText) : 12;

    std::map<std::string, int> moments;
    for (int run = 0; run < runs; ++run) {
        {
            Client buyer(folder.Root(), true);
            ASSERT_TRUE(buyer.WaitFor("launched")) << run;
            // A moment between the store's success and the end of the verification, or a little after it.
            std::this_thread::sleep_for(std::chrono::microseconds(Random::Range(0, 30'000)));
            buyer.Kill();
        }
        const std::vector<sandbox::PayService::Order> before = box.Get<sandbox::PayService>().Orders();
        // A buying client creates one order and a restart none, so run 0 expects 1 order and run
        // 11 expects 12.
        ASSERT_EQ(static_cast<int>(before.size()), run + 1);
        Client restart(folder.Root(), false);
        ASSERT_TRUE(restart.WaitFor("done")) << run;
        // The client's own failed assertions surface here as a non-zero exit code.
        EXPECT_EQ(restart.Wait(), 0) << run;
        EXPECT_EQ(restart.Figure("torn"), 0) << run;
        const int cached = restart.Figure("cached");
        const int owned = restart.Figure("owned");
        // The first match wins, and both figures describe what the kill left, as the restart
        // prints them before it logs in. An order still "created" with 0 cached and 1 owned counts
        // as "paid, not yet cached"; with 1 cached it is "cached, not verified", whatever is
        // owned. The tally is only printed, because the timing of the kills is random.
        moments[before.back().State == "honoured" ? "honoured before the kill"
                : cached > 0                      ? "cached, not verified"
                : owned > 0                       ? "paid, not yet cached"
                                                  : "other"]++;
        const std::vector<sandbox::PayService::Order> after = box.Get<sandbox::PayService>().Orders();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.back().State, "honoured") << run;
        // Goes through the orders of earlier runs too, so a restart that honours an old one again
        // is caught.
        for (const sandbox::PayService::Order& order : after) {
            EXPECT_EQ(order.Honours, 1) << order.Id;
        }
        EXPECT_EQ(restart.Figure("left"), 0) << run;
    }
    for (const auto& [moment, count] : moments) {
        std::cout << "pay kills: " << moment << ": " << count << "\n";
    }
    // A pay file that does not read is set aside under this suffix, so a match means that a client
    // met a damaged one.
    EXPECT_TRUE(Directory::GetFiles(FolderFile(folder.Root(), "profile"), "*.unreadable").empty());
}

/// The client process of the test above; it does nothing when it runs by itself.
class PayKillChild : public test::PayHost
{
protected:
    // The flush of std::endl matters: a line still buffered would be lost with the kill, and the
    // parent waits for it.
    static void Say(const std::string& line) { std::cout << "pay:" << line << std::endl; }
};

TEST_F(PayKillChild, BuysOrRestartsAsTheKillTestAsks)
{
    const char* folder = std::getenv(kFolderVariable);
    if (!folder) {
        GTEST_SKIP() << "only as a client of the kill test";
    }
    const bool buys = std::string(std::getenv(kBuyVariable)) == "1";
    engine::Folders::Set({engine::Folders::ReadOnly(), FolderFile(folder, "profile"), FolderFile(folder, "cache")});
    ClientSettings::Apply(ClientSettings::Load(FolderFile(folder, "settings.json")));
    // The store runs inside this process, so a purchase outlasts the kill only through this file.
    Store.SetStateFile(FolderFile(folder, "store.json"));
    Store.SetSigningKey(File::ReadText(FolderFile(folder, "store.key")));

    // A missing file is not torn, and one that parses as either kind is whole, so the same check
    // serves both paths.
    const auto torn = [](const std::string& path) {
        return File::Exists(path) && !ZUB::PayFiles::ParsePayments(File::ReadText(path)) &&
               !ZUB::PayFiles::ParseOrders(File::ReadText(path));
    };
    // Comes before the login and the payment start, which could change the files the kill left
    // behind.
    Say("torn " + std::to_string(int(torn(ZUB::GlobalUtil::sGplayCompletePaymentPath())) +
                                 int(torn(ZUB::GlobalUtil::sPayOrderListPath()))));
    const auto cached = ZUB::PayFiles::ReadPayments(ZUB::GlobalUtil::sGplayCompletePaymentPath());
    Say("cached " + std::to_string(cached ? cached->size() : 0));
    Say("owned " + std::to_string(Store.Owned().size()));

    LogIn();
    StartPay();
    ASSERT_TRUE(LPay::I().ProductListFetched());
    if (!buys) {
        RunFor(1);
        SettlePay();
        const auto left = ZUB::PayFiles::ReadPayments(ZUB::GlobalUtil::sGplayCompletePaymentPath());
        // A purchase both cached and owned counts twice; the sum is 0 only when neither place
        // holds anything.
        Say("left " + std::to_string((left ? left->size() : 0) + Store.Owned().size()));
        Say("done");
        return;
    }
    Pause();
    ASSERT_TRUE(LPay::I().BuyItem("shop", kChest, {}));
    // Keeps the line to a single print, as the launch count stays above zero in later frames.
    bool isLaunched = false;
    // Real time passes here, so that the kill finds the purchase at some point of its way.
    for (int frame = 0; frame < 5000; ++frame) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!isLaunched && Store.Launches() > 0) {
            isLaunched = true;
            Say("launched");
        }
    }
    // Reached only by a client that was not killed: the frames above sleep for at least 5 seconds
    // in all, while the parent waits at most about 30 ms after "launched".
    Say("done");
}

} // namespace
} // namespace QEL
