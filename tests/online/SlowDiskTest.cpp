#include "support/base/SlowDisk.h"
#include "base/text/Format.h"
#include "core/prefs/FilePrefs.h"
#include "engine/platform/Preferences.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/BlockUntil.h"
#include "support/engine/EngineTest.h"

#include <atomic>
#include <functional>
#include <thread>

namespace QEL {
namespace {

using namespace std::chrono_literals;

/// A file that the main thread saves in a frame of a log-in or a purchase, synced before the next step goes on: the
/// next step may be one that cannot be taken back, such as the store's consume of a purchase that only the cache
/// remembers then.
struct MainThreadSave
{
    const char* Name;
    /// A part of the file's name.
    const char* File;
    /// One save, the `count`th.
    std::function<void(int count)> Save;
};

void PrintTo(const MainThreadSave& row, std::ostream* out)
{
    *out << row.Name;
}

std::vector<MainThreadSave> MainThreadSaves()
{
    return {
        {"PlayCache", "ZUB_GPLAY_PATH",
         [](int count) {
             ZUB::PayFiles::WritePayments(ZUB::GlobalUtil::sGplayCompletePaymentPath(),
                                          {ZUB::PayFiles::Payment{{"order_id", Format("Q7P{0}", count)}}});
         }},
        {"OrderList", "K8Z_ZUB_ORDER_LIST",
         [](int count) {
             JsonObject orders;
             orders[Format("Q7P{0}", count)] = Json::Object({{"ORDER_CANCEL", "0"}});
             ZUB::PayFiles::WriteOrders(ZUB::GlobalUtil::sPayOrderListPath(), orders);
         }},
        {"UserTable", "K8Z_USER_TABLE",
         [](int count) {
             ZUB::SdkUserTable::Reset();
             ZUB::SdkUserTable::Ins().UpdateInfo({.LoginType = 1, .LoginTimeStamp = count, .UserId = "100001"});
         }},
        {"Preferences", "preferences",
         [](int count) {
             engine::Preferences::SetInt("q7.count", count);
             engine::Preferences::Save();
         }},
        {"StoreOfValues", "statistics", [](int count) { FilePrefs::I("statistics_of_a_test").Set("count", count); }},
    };
}

class MainThreadSaveOnASlowDisk : public test::EngineTest, public testing::WithParamInterface<MainThreadSave>
{};

// Frames that save while a test waits for other threads: on a busy machine a sync took seconds, and a wait whose frames
// saved a log-in's files ran into its limit with nothing else late. The saves' syncs are the waiting thread's own work,
// which no limit of a wait for others counts.
TEST_P(MainThreadSaveOnASlowDisk, TakesNothingOfTheLimitOfAWaitThatRunsItsFrame)
{
    const MainThreadSave row = GetParam();
    std::atomic<int> held = 0;
    const test::SlowDisk disk(400ms, [&](std::string_view path) {
        const bool isRows = path.find(row.File) != std::string_view::npos;
        held += isRows ? 1 : 0;
        return isRows;
    });
    int saves = 0;
    EXPECT_NO_THROW(test::BlockUntil(
        [&] {
            if (saves == 3) {
                return true;
            }
            row.Save(++saves);
            return false;
        },
        1s));
    EXPECT_EQ(saves, 3);
    // Each save syncs its file and the file's copy, which took more than the whole limit in all.
    EXPECT_GE(held, 3 * 2);
}

INSTANTIATE_TEST_SUITE_P(EachFile, MainThreadSaveOnASlowDisk, testing::ValuesIn(MainThreadSaves()),
                         [](const testing::TestParamInfo<MainThreadSave>& info) { return info.param.Name; });

// What the wait's own thread does besides its syncs still counts: a wait for what never comes ends at its limit.
TEST(SlowDisk, AWaitThatSleepsOnItsOwnThreadStillEndsAtItsLimit)
{
    EXPECT_THROW(test::BlockUntil(
                     [] {
                         std::this_thread::sleep_for(100ms);
                         return false;
                     },
                     500ms),
                 std::runtime_error);
}

} // namespace
} // namespace QEL
