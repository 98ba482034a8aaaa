/*
 * Feeds the unlock manager server notifications through the message handler, and checks which
 * functions count as open or closed, how their nodes look, and what is sent and fired in which
 * order. Notifications and the manager's lists hold function types, while components and the open
 * and closed queries go by id, so tests convert with TypeOf. Unlock sequences move on as Frames
 * calls Update, which lets a test look between two steps.
 */
#include "game/guide/unlock/FunctionOpenMgr.h"

#include "config/store/AutoRelease.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/guide/unlock/FunctionOpenComp.h"
#include "game/guide/unlock/FunctionOpenEvents.h"
#include "game/guide/unlock/FunctionOpenUtils.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/player.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Q7::ScriptGame::FunctionOpen {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Functions 1 and 3 show greyed while locked, 2 stays hidden; 4 shares the type of 3. Function 9 has no row.
constexpr std::int32_t kGreyed = 1;
constexpr std::int32_t kHidden = 2;
constexpr std::int32_t kShared = 3;
constexpr std::int32_t kUnmanaged = 9;

/// The unlock manager over its own rows, with components made in code. What it sends and fires is recorded, and its
/// frames are run by hand.
class FunctionOpenMgrTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        cspb::RegisterTypes();
        FunctionOpenMgr::I().Init();
        // Sending fails in this setup, so its error is allowed and not counted against the test.
        test::AllowError("MessageSendFailed");
        // The log hook hears of a request even though its sending fails. Messages of other kinds
        // fail the cast and are passed over.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* shown = dynamic_cast<const cspb::FunctionOpenShowReq*>(&message)) {
                Heard.push_back("shown " + std::to_string(shown->funcType));
            }
            return false;
        };
        EventMgr::I().RegisterEvent("FunctionOpenMgrTest", [this](const TEventFunctionOpen& event) {
            Heard.push_back("opened " + std::to_string(event.FuncId));
        });
    }

    void TearDown() override
    {
        // The event handler and the log hook both capture this fixture, so they go before it does;
        // left behind, they would write to a `Heard` that no longer exists.
        EventMgr::I().UnregisterEvent("FunctionOpenMgrTest");
        MessageMgr::LogMessageHandler = {};
        FunctionOpenMgr::I().DeInit();
        CoreTest::TearDown();
    }

    /// A node that shows the function, registered as it wakes.
    static Ref<FunctionOpenComp> Show(std::int32_t funcId)
    {
        const Ref<Node> node = Node::Create("Function" + std::to_string(funcId));
        // Inactive while it is set up: the component registers as it wakes, and by then it must
        // have its id.
        node->SetActive(false);
        const Ref<FunctionOpenComp> comp = node->AddComponent<FunctionOpenComp>();
        comp->FuncId = funcId;
        node->SetActive(true);
        return comp;
    }

    // Hands over a notification as if the server had sent it. The lists take types, not ids: for
    // kHidden that is 102, not 2.
    static void Tell(std::vector<std::int32_t> opened, std::vector<std::int32_t> closed = {},
                     std::vector<std::int32_t> showed = {}, bool isAllData = false)
    {
        const Ptr<cspb::FunctionOpenNtf> ntf = New<cspb::FunctionOpenNtf>();
        ntf->isAllData = isAllData;
        ntf->openedList = std::move(opened);
        ntf->closedList = std::move(closed);
        ntf->showedList = std::move(showed);
        MessageMgr::HandleMessage(ntf);
    }

    // Runs the manager's updates alone, without the frames of the engine that StepFrames runs.
    static void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            FunctionOpenMgr::I().Update(0.02f);
        }
    }

    static std::int32_t TypeOf(std::int32_t funcId) { return FunctionOpenUtils::FuncIdToFuncType(funcId); }

    // Asks for the node's own active flag, which the state of its parents does not change.
    static bool Looks(const Ref<FunctionOpenComp>& comp) { return comp->FuncNode()->ActiveSelf(); }

    // Requests and events share one list, so that their order among each other can be checked too.
    std::vector<std::string> Heard;

    test::BakedTables Tables{R"yaml(
table FunctionOpen:
  1: {Typ: 101, ControlMode: 2}
  2: {Typ: 102, ControlMode: 0}
  3: {Typ: 103, ControlMode: 2}
  4: {Typ: 103, ControlMode: 2}
)yaml"};
};

TEST_F(FunctionOpenMgrTest, ALockedFunctionShowsAsItsRowSaysAndOneWithoutARowStaysInReach)
{
    Tell({}, {}, {}, true);
    EXPECT_TRUE(Looks(Show(kGreyed)));
    EXPECT_FALSE(Looks(Show(kHidden)));
    EXPECT_TRUE(Looks(Show(kUnmanaged)));
    EXPECT_EQ(FunctionOpenUtils::FuncTypeToFuncId(103), kShared) << "the first row of a type";
    // 0 means not found in both directions: no row has type 999, and function 9 has no row to take
    // a type from.
    EXPECT_EQ(FunctionOpenUtils::FuncTypeToFuncId(999), 0);
    EXPECT_EQ(TypeOf(kUnmanaged), 0);
}

TEST_F(FunctionOpenMgrTest, FunctionsOpenedTogetherPlayOneAfterTheOtherAndShowTheirNewLookAtTheEnd)
{
    Tell({}, {}, {}, true);
    const Ref<FunctionOpenComp> greyed = Show(kGreyed);
    const Ref<FunctionOpenComp> hidden = Show(kHidden);

    // Shown in the same message, it still plays: the opened pass comes first.
    Tell({TypeOf(kHidden), TypeOf(kGreyed)}, {}, {TypeOf(kHidden)});
    // Both events fire while the message is handled, in the order of its opened list. Of the
    // requests only the one for 102 is out, as its sequence has started; the one for 101 waits for
    // its turn.
    EXPECT_THAT(Heard, ElementsAre("shown 102", "opened 2", "opened 1"));
    EXPECT_FALSE(Looks(hidden)) << "the new look waits for the end of its sequence";
    // The function counts as open at once; only its look waits.
    EXPECT_TRUE(FunctionOpenMgr::I().CheckFunctionOpen(kHidden));

    // Each step one frame after the last; the second sequence starts only once the first has ended.
    Frames(2);
    EXPECT_TRUE(Looks(hidden));
    EXPECT_THAT(Heard, ElementsAre("shown 102", "opened 2", "opened 1"));
    Frames(3);
    EXPECT_THAT(Heard, ElementsAre("shown 102", "opened 2", "opened 1", "shown 101"));
    Frames(4);
    EXPECT_FALSE(FunctionOpenMgr::I().IsUnlockRunning());
    // The request for 101 was sent as well, but sending does not list it here. 102 is listed
    // because the notification named it as showed.
    EXPECT_THAT(FunctionOpenMgr::I().ShowedFuncs(), ElementsAre(102));
}

// With its type already in the showed list, opening skips the sequence: the look changes while the
// message is handled, with no frame run, no request and no event.
TEST_F(FunctionOpenMgrTest, AFunctionAnnouncedBeforeOpensSilentlyButAtOnce)
{
    Tell({}, {TypeOf(kHidden)}, {TypeOf(kHidden)}, true);
    const Ref<FunctionOpenComp> hidden = Show(kHidden);
    EXPECT_FALSE(Looks(hidden));
    Tell({TypeOf(kHidden)});
    EXPECT_TRUE(Looks(hidden));
    EXPECT_THAT(Heard, IsEmpty());
    EXPECT_FALSE(FunctionOpenMgr::I().IsUnlockRunning());
}

TEST_F(FunctionOpenMgrTest, AClosedFunctionHidesEvenWhenOpenAndOpensAgainAfterwards)
{
    Tell({TypeOf(kGreyed)}, {}, {TypeOf(kGreyed)}, true);
    const Ref<FunctionOpenComp> greyed = Show(kGreyed);
    EXPECT_TRUE(Looks(greyed));
    Tell({}, {TypeOf(kGreyed)});
    // Closed twice on purpose: the list of closed functions must still hold 101 only once.
    Tell({}, {TypeOf(kGreyed)});
    EXPECT_FALSE(Looks(greyed));
    EXPECT_TRUE(FunctionOpenMgr::I().CheckFunctionClosed(kGreyed));
    EXPECT_THAT(FunctionOpenMgr::I().ClosedFuncs(), ElementsAre(101));

    Tell({TypeOf(kGreyed)});
    EXPECT_TRUE(FunctionOpenMgr::I().CheckFunctionOpen(kGreyed));
    EXPECT_FALSE(FunctionOpenMgr::I().CheckFunctionClosed(kGreyed));
    // The first message listed 101 as showed, so opening it again plays no sequence and the look
    // is back without a frame.
    EXPECT_TRUE(Looks(greyed));
}

TEST_F(FunctionOpenMgrTest, AnUnlockWithoutItsComponentIsListedButNeitherPlayedNorAnnounced)
{
    Tell({}, {}, {}, true);
    Tell({TypeOf(kHidden)});
    EXPECT_THAT(Heard, ElementsAre("opened 2"));
    // Frames enough for a sequence to start, had one been queued.
    Frames(5);
    EXPECT_THAT(Heard, ElementsAre("opened 2"));
    EXPECT_FALSE(FunctionOpenMgr::I().IsUnlockRunning());
    EXPECT_TRUE(Looks(Show(kHidden))) << "it opens as soon as it is shown";
}

// A second component with the same id does not replace the first, so when it goes it must not take
// the first one's entry with it.
TEST_F(FunctionOpenMgrTest, TheFirstComponentOfAnIdStaysManagedWhenASecondGoes)
{
    const Ref<FunctionOpenComp> first = Show(kGreyed);
    const Ref<FunctionOpenComp> second = Show(kGreyed);
    EXPECT_EQ(FunctionOpenMgr::I().GetFunction(kGreyed), first);
    engine::Destroy(second->GetNode());
    // The entry is looked up only after a frame, so that the destruction has taken effect.
    StepFrames(1);
    EXPECT_EQ(FunctionOpenMgr::I().GetFunction(kGreyed), first);
    engine::Destroy(first->GetNode());
    StepFrames(1);
    EXPECT_FALSE(FunctionOpenMgr::I().GetFunction(kGreyed));
}

TEST_F(FunctionOpenMgrTest, ALogOutDropsEverythingAndTakesNothingInUntilTheNextLogIn)
{
    Tell({TypeOf(kGreyed)}, {TypeOf(kHidden)}, {TypeOf(kGreyed)}, true);
    EXPECT_TRUE(FunctionOpenMgr::I().Initialized());
    const Ref<FunctionOpenComp> greyed = Show(kGreyed);
    FunctionOpenMgr::I().DeInit();
    EXPECT_FALSE(FunctionOpenMgr::I().Initialized());
    EXPECT_FALSE(FunctionOpenMgr::I().GetFunction(kGreyed));
    EXPECT_THAT(FunctionOpenMgr::I().OpenedFuncs(), IsEmpty());
    EXPECT_THAT(FunctionOpenMgr::I().ClosedFuncs(), IsEmpty());
    Tell({TypeOf(kHidden)}, {}, {}, true);
    EXPECT_THAT(FunctionOpenMgr::I().OpenedFuncs(), IsEmpty());
    // Shown while logged out, so waking must not register the component.
    static_cast<void>(Show(kHidden));
    EXPECT_FALSE(FunctionOpenMgr::I().GetFunction(kHidden));

    FunctionOpenMgr::I().Init();
    Tell({TypeOf(kHidden)}, {}, {}, true);
    // Only the type from the new message is listed; 101, opened before the log-out, has not come
    // back.
    EXPECT_THAT(FunctionOpenMgr::I().OpenedFuncs(), ElementsAre(102));
}

TEST_F(FunctionOpenMgrTest, FunctionsShownAgainEveryQuarterMinuteKeepTheirRowsWhileTheTablesLetIdleOnesGo)
{
    // The tables drop what lies unread for ten seconds, and report as an error a table dropped more than ten times
    // less than twenty seconds apart. The HUD's functions show again whenever a scene gives the city back.
    Tell({TypeOf(kShared)}, {}, {}, true);
    const Ref<FunctionOpenComp> greyed = Show(kGreyed);
    const Ref<FunctionOpenComp> hidden = Show(kHidden);
    const Ref<FunctionOpenComp> shared = Show(kShared);
    // 14 rounds of 15 seconds: each is longer than the ten after which an idle table goes, and
    // shorter than the twenty that count as too soon. If every showing read the tables again, they
    // would be dropped often enough to be reported.
    for (int shown = 0; shown < 14; ++shown) {
        for (const Ref<FunctionOpenComp>& comp : {greyed, hidden, shared}) {
            comp->GetNode()->SetActive(false);
            comp->GetNode()->SetActive(true);
        }
        // Time passes in steps of one second, with the release check run after each, so that idle
        // tables are noticed as they come due.
        for (int second = 0; second < 15; ++second) {
            Step(1);
            Cfg::AutoRelease::Update();
        }
    }
    EXPECT_TRUE(Looks(greyed));
    EXPECT_FALSE(Looks(hidden));
    EXPECT_TRUE(Looks(shared));
    EXPECT_TRUE(FunctionOpenMgr::I().CheckFunctionOpen(kShared));
    EXPECT_FALSE(FunctionOpenMgr::I().CheckFunctionOpen(kGreyed));
    EXPECT_EQ(FunctionOpenUtils::FuncTypeToFuncId(103), kShared);

    // A new log-in reads them afresh.
    FunctionOpenMgr::I().DeInit();
    FunctionOpenMgr::I().Init();
    EXPECT_EQ(TypeOf(kHidden), 102);
}

} // namespace
} // namespace Q7::ScriptGame::FunctionOpen
