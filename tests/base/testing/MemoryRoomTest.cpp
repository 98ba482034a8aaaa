#include "support/base/MemoryRoom.h"
#include "base/files/TemporaryFolder.h"
#include "support/base/TestChild.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test {
namespace {

// What the parent tells a program that arrives at the gate: the table, the memory that it sees, how long its claim
// lasts, how long it waits, the file whose appearance sends it through, and whether it keeps a child's way past.
constexpr const char* kTableVariable = "Q7_GATE_TABLE";
constexpr const char* kAvailableVariable = "Q7_GATE_AVAILABLE";
constexpr const char* kSettleVariable = "Q7_GATE_SETTLE_MS";
constexpr const char* kWaitVariable = "Q7_GATE_WAIT_MS";
constexpr const char* kGoVariable = "Q7_GATE_GO";
constexpr const char* kChildWayVariable = "Q7_GATE_CHILD_WAY";

// A test program arriving at the gate: once the parent says go, it passes and says how, then holds what it claimed
// until it is ended.
TEST(MemoryGateArrival, PassesTheGateAndStays)
{
    const char* table = std::getenv(kTableVariable);
    if (!table) {
        GTEST_SKIP() << "only as a child of the test of the memory gate";
    }
    if (!std::getenv(kChildWayVariable)) {
        ::unsetenv(kNoMemoryWaitVariable);
    }
    const std::uint64_t available = std::stoull(std::getenv(kAvailableVariable));
    MemoryGate gate;
    gate.Table = table;
    gate.Settle = std::chrono::milliseconds(std::stoll(std::getenv(kSettleVariable)));
    gate.Wait = std::chrono::milliseconds(std::stoll(std::getenv(kWaitVariable)));
    gate.Available = [available] { return available; };
    std::cout << "gate:ready" << std::endl;
    while (!std::filesystem::exists(std::getenv(kGoVariable))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const MemoryGatePass pass = PassMemoryGate(gate);
    std::cout << "gate:passed room " << pass.IsRoomFound << "\ngate:claimed " << pass.IsClaimed << "\ngate:waited "
              << pass.Waited.count() << std::endl;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

struct GateCase
{
    const char* Name;
    /// Programs that pass one after another before the others arrive, always with room, and whether they are
    /// killed before the others arrive.
    int Before = 0;
    bool IsBeforeKilled = false;
    std::chrono::milliseconds BeforeSettle{600'000};
    /// Programs that arrive in the same moment, and the memory that they see beyond the room: in claims.
    int Arriving = 1;
    double ClaimsAvailable = 0;
    std::chrono::milliseconds Wait{3000};
    bool IsChildWay = false;
    /// Of those arriving.
    int ExpectedRoomFound = 0;
    int ExpectedClaimed = 0;
};

void PrintTo(const GateCase& row, std::ostream* out)
{
    *out << row.Name;
}

const GateCase kGateCases[] = {
    {.Name = "RoomForAll",
     .Arriving = 4,
     .ClaimsAvailable = 4,
     .Wait = kHangLimit,
     .ExpectedRoomFound = 4,
     .ExpectedClaimed = 4},
    // The first takes the lock and claims; the others count its claim and find no room, however close together
    // they came. Those that start all the same claim too, as they grow too.
    {.Name = "RoomForOneOfSeveralArrivingAtOnce",
     .Arriving = 4,
     .ClaimsAvailable = 0.5,
     .ExpectedRoomFound = 1,
     .ExpectedClaimed = 4},
    // A claim holds while its program lives and grows, also for the programs that come after it.
    {.Name = "AClaimOfAProgramBegunBefore",
     .Before = 1,
     .ClaimsAvailable = 0.5,
     .ExpectedRoomFound = 0,
     .ExpectedClaimed = 1},
    {.Name = "AClaimLeftByAKilledProcess",
     .Before = 2,
     .IsBeforeKilled = true,
     .ClaimsAvailable = 0.5,
     .Wait = kHangLimit,
     .ExpectedRoomFound = 1,
     .ExpectedClaimed = 1},
    {.Name = "AClaimWhoseProgramHasSettled",
     .Before = 1,
     .BeforeSettle = std::chrono::milliseconds(1000),
     .ClaimsAvailable = 0.5,
     .Wait = kHangLimit,
     .ExpectedRoomFound = 1,
     .ExpectedClaimed = 1},
    // A test's own child starts at once, however little there is, and claims nothing.
    {.Name = "TheChildsWayPast",
     .Before = 1,
     .Arriving = 3,
     .ClaimsAvailable = -2,
     .Wait = kHangLimit,
     .IsChildWay = true,
     .ExpectedRoomFound = 0,
     .ExpectedClaimed = 0},
};

class MemoryGateTest : public testing::TestWithParam<GateCase>
{
protected:
    const base::TemporaryFolder Folder;
    const std::string Table = Folder / "claims";
    const std::string Go = Folder / "go";

    std::unique_ptr<TestChild> Arrive(double claimsAvailable, std::chrono::milliseconds settle,
                                      std::chrono::milliseconds wait, bool isChildWay) const
    {
        const double available = static_cast<double>(kMemoryRoomBytes) + claimsAvailable * kMemoryClaimBytes;
        std::vector<std::string> variables = {std::string(kTableVariable) + "=" + Table,
                                              std::string(kAvailableVariable) + "=" +
                                                  std::to_string(static_cast<std::uint64_t>(std::max(0.0, available))),
                                              std::string(kSettleVariable) + "=" + std::to_string(settle.count()),
                                              std::string(kWaitVariable) + "=" + std::to_string(wait.count()),
                                              std::string(kGoVariable) + "=" + Go};
        if (isChildWay) {
            variables.push_back(std::string(kChildWayVariable) + "=1");
        }
        auto child = std::make_unique<TestChild>("MemoryGateArrival.*", variables, "gate:");
        EXPECT_TRUE(child->WaitFor("ready")) << child->Output;
        return child;
    }

    static bool IsSaid(TestChild& child, const std::string& name)
    {
        EXPECT_TRUE(child.WaitFor(name)) << child.Output;
        return child.Figure(name) == 1;
    }
};

TEST_P(MemoryGateTest, ProgramsThatPassTogetherClaimNoMoreThanTheRoomThatTheySaw)
{
    const GateCase& row = GetParam();
    std::ofstream(Go).flush();
    std::vector<std::unique_ptr<TestChild>> before;
    for (int index = 0; index < row.Before; ++index) {
        before.push_back(Arrive(8, row.BeforeSettle, kHangLimit, false));
        ASSERT_TRUE(IsSaid(*before.back(), "passed room")) << before.back()->Output;
    }
    MemoryGate gate;
    gate.Table = Table;
    if (row.Before > 0) {
        EXPECT_GT(ClaimedMemory(gate), kMemoryClaimBytes * row.Before / 2) << "the claims of those that passed first";
    }
    if (row.IsBeforeKilled) {
        for (auto& child : before) {
            child->Kill();
        }
    }
    std::filesystem::remove(Go);
    std::vector<std::unique_ptr<TestChild>> arriving;
    for (int index = 0; index < row.Arriving; ++index) {
        arriving.push_back(Arrive(row.ClaimsAvailable, std::chrono::minutes(10), row.Wait, row.IsChildWay));
    }
    std::ofstream(Go).flush();
    int roomFound = 0;
    int claimed = 0;
    for (auto& child : arriving) {
        roomFound += IsSaid(*child, "passed room") ? 1 : 0;
        claimed += IsSaid(*child, "claimed") ? 1 : 0;
        if (row.IsChildWay) {
            EXPECT_TRUE(child->WaitFor("waited"));
            EXPECT_LT(child->Figure("waited"), 1000) << "a test's child waited for memory";
        }
    }
    EXPECT_EQ(roomFound, row.ExpectedRoomFound);
    EXPECT_EQ(claimed, row.ExpectedClaimed);
}

INSTANTIATE_TEST_SUITE_P(EachCase, MemoryGateTest, testing::ValuesIn(kGateCases),
                         [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.Name); });

// Nothing waits for ever: a table whose lock another holds and never gives back (a program stopped in the gate) holds
// a program back for its wait at the most, and a table that is not this user's is not used.
TEST(MemoryGate, ALockThatIsNeverGivenBackOrATableOfAnotherUserHoldsNoProgramBackForLongerThanItsWait)
{
    const base::TemporaryFolder folder;
    MemoryGate gate;
    gate.Table = folder / "claims";
    gate.Wait = std::chrono::milliseconds(500);
    gate.Available = [] { return kMemoryRoomBytes * 4; };
    {
        const int holder = ::open(gate.Table.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        const MemoryGatePass pass = PassMemoryGate(gate);
        EXPECT_GE(pass.Waited, gate.Wait);
        EXPECT_FALSE(pass.IsRoomFound) << "it did not see the claims";
        EXPECT_FALSE(pass.IsClaimed);
        ::close(holder);
    }
    std::filesystem::remove(gate.Table);
    std::filesystem::create_symlink(folder / "elsewhere", gate.Table);
    const MemoryGatePass pass = PassMemoryGate(gate);
    EXPECT_TRUE(pass.IsRoomFound);
    EXPECT_FALSE(pass.IsClaimed);
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere")) << "the gate wrote through a link";
}

} // namespace
} // namespace test
