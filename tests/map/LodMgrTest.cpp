/*
 * Checks that the LodMgr singleton refreshes its handlers when the level changes, spread over
 * frames. CheckUpdateLod compares the level from the source with the last one and starts a walk
 * from the newest handler to the oldest, which later Steps carry on. The handlers note their
 * numbers in one shared list, which shows the order.
 */
#include "map/lod/LodMgr.h"
#include "engine/scene/Node.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// Notes the order of its refreshes; one of them may leave the registry when it is refreshed.
class NotingHandler final : public LodBase
{
public:
    void UpdateLod() override
    {
        Log->push_back(Number);
        // Leaves from inside the manager's own walk, so the list shrinks while it is being gone
        // through.
        if (LeaveWhenRefreshed) {
            EnableHandler(false);
        }
    }

    std::vector<int>* Log = nullptr;
    int Number = 0;
    bool LeaveWhenRefreshed = false;
};

class LodHandlers : public test::CoreTest
{
public:
    LodHandlers()
    {
        LodMgr::SetCurrentLodSource([this] { return Lod; });
    }

    void TearDown() override
    {
        LodMgr::Instance().Reset();
        // The source captures this fixture, so it has to be cleared before the fixture goes.
        LodMgr::SetCurrentLodSource(nullptr);
        CoreTest::TearDown();
    }

    Ref<NotingHandler> Add(int number)
    {
        const Ref<NotingHandler> handler = Node::Create("Handler")->AddComponent<NotingHandler>();
        handler->Log = &Refreshed;
        handler->Number = number;
        return handler;
    }

    int Lod = 0;
    std::vector<int> Refreshed;
};

TEST_F(LodHandlers, ALevelChangeRefreshesTheNewestFirstAtMost201AFrame)
{
    for (int i = 0; i < 450; ++i) {
        Add(i);
    }
    const Ref<NotingHandler> again = Add(450);
    // Enabling a handler twice must not register it twice: 451, not 452.
    again->EnableHandler(true);
    EXPECT_EQ(LodMgr::Instance().handlerCount(), 451u);

    // The first look only records the level.
    LodMgr::Instance().CheckUpdateLod();
    EXPECT_TRUE(Refreshed.empty());
    Lod = 1;
    LodMgr::Instance().CheckUpdateLod();
    // The frames take 450 to 250, 249 to 49 and 48 to 0: 201 + 201 + 49 = 451.
    EXPECT_EQ(Refreshed.size(), 201u);
    EXPECT_EQ(Refreshed.front(), 450);
    Step();
    EXPECT_EQ(Refreshed.size(), 402u);
    Step();
    EXPECT_EQ(Refreshed.size(), 451u);
    EXPECT_EQ(Refreshed.back(), 0);
    // Until the level is marked as handled, each look starts another refresh.
    LodMgr::Instance().ReSetOldLodWidth();
    LodMgr::Instance().CheckUpdateLod();
    Step();
    EXPECT_EQ(Refreshed.size(), 451u);
}

TEST_F(LodHandlers, AHandlerThatLeavesDuringTheWalkMakesItSkipNoOther)
{
    Add(0);
    Add(1);
    Add(2)->LeaveWhenRefreshed = true;
    Add(3);
    LodMgr::Instance().CheckUpdateLod();
    Lod = 2;
    LodMgr::Instance().CheckUpdateLod();
    EXPECT_THAT(Refreshed, testing::ElementsAre(3, 2, 1, 0));
    EXPECT_EQ(LodMgr::Instance().handlerCount(), 3u);
}

} // namespace
} // namespace QEL::Map
