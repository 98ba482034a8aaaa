/*
 * Checks how a city entity takes in its server record, its state and its footprint, and which of
 * these steps send an update event. The test entity reports whatever state the test put into it
 * and counts the calls of its footprint hook, while the fixture collects the ids from the update
 * events. Each test first runs OnCreate, then compares the entity's fields and the collected ids
 * after the steps that follow.
 */
#include "game/city/entity/LCityEntity.h"
#include "core/events/EventMgr.h"
#include "game/city/CityEvents.h"
#include "protocol/messages/city.h"
#include "support/game/CityGridTest.h"

namespace Q7::ScriptGame::City {
namespace {

/// A kind whose state the test sets, and which counts its footprint writes.
class LTestEntity final : public LCityEntity
{
public:
    CityEntityState GetCurrentState() const override { return Wanted; }

    CityEntityState Wanted = CityEntityState::Normal;
    int PlaceWrites = 0;

protected:
    void OnSetPlaceInfo() override { ++PlaceWrites; }
};

class LCityEntityTest : public test::CityGridTest
{
protected:
    void SetUp() override
    {
        QEL::EventMgr::I().RegisterEvent(
            "updates", [this](const Event::TEventCityEntityUpdate& update) { Updates.push_back(update.Id); });
    }

    void TearDown() override
    {
        // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
        QEL::EventMgr::I().UnregisterEvent("updates");
        CityGridTest::TearDown();
    }

    static Ptr<cspb::CityUnitInfo> Unit(int64_t id, int32_t cfgID)
    {
        Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
        unit->unitID = id;
        unit->cfgID = cfgID;
        unit->unitType = 3;
        return unit;
    }

    std::vector<int64_t> Updates;
};

TEST_F(LCityEntityTest, TheStateIsTakenQuietlyAtCreationAndAnnouncedWhenAskedLater)
{
    const Ptr<LTestEntity> entity = New<LTestEntity>();
    const Ptr<cspb::CityUnitInfo> unit = Unit(41, 111802);
    entity->OnCreate(unit);
    EXPECT_EQ(entity->UnitInfo, unit);
    EXPECT_EQ(entity->State, CityEntityState::Normal);
    EXPECT_EQ(entity->ID(), 41);
    EXPECT_EQ(entity->CfgID(), 111802);
    EXPECT_EQ(entity->UnitType(), 3);
    EXPECT_TRUE(Updates.empty());

    // The wanted state is still Normal, as at creation, so there is no change to announce even
    // though announcing is allowed.
    entity->RefreshState(true);
    EXPECT_TRUE(Updates.empty());
    entity->Wanted = CityEntityState::Upgrading;
    entity->RefreshState(true);
    EXPECT_EQ(Updates, std::vector<int64_t>{41});
    entity->Wanted = CityEntityState::Normal;
    // The state does go back to Normal, but false keeps the change quiet, so the list stays at the
    // one entry from the upgrade.
    entity->RefreshState(false);
    EXPECT_EQ(entity->State, CityEntityState::Normal);
    EXPECT_EQ(Updates.size(), 1U);

    // A newer record replaces the old one and changes nothing else.
    const Ptr<cspb::CityUnitInfo> newer = Unit(41, 111802);
    entity->Wanted = CityEntityState::Damaged;
    // Damaged is wanted by now, yet the state stays Normal: replacing the record does not read the
    // state again, which takes a RefreshState.
    entity->SetEntityInfo(newer);
    EXPECT_EQ(entity->UnitInfo, newer);
    EXPECT_EQ(entity->State, CityEntityState::Normal);
}

TEST_F(LCityEntityTest, AFootprintIsWrittenByTheKindAndAnnouncedOnlyWhenAsked)
{
    const Ptr<LTestEntity> entity = New<LTestEntity>();
    entity->OnCreate(Unit(7, 1));
    entity->SetPlaceInfo(PlaceInfo(3, 4, BlockDirection::Negative_X, 0), false);
    EXPECT_EQ(entity->PlaceInfo.StartPos(), base::Vector2Int(3, 4));
    EXPECT_EQ(entity->PlaceInfo.Direction, BlockDirection::Negative_X);
    EXPECT_EQ(entity->PlaceWrites, 1);
    EXPECT_TRUE(Updates.empty());
    entity->SetPlaceInfo(PlaceInfo(5, 4, BlockDirection::Negative_X, 0), true);
    EXPECT_EQ(entity->PlaceWrites, 2);
    EXPECT_EQ(Updates, std::vector<int64_t>{7});
}

TEST_F(LCityEntityTest, ADestroyedEntityKeepsNoRecordAndAnswersZero)
{
    const Ptr<LTestEntity> entity = New<LTestEntity>();
    entity->OnCreate(Unit(9, 5));
    entity->SetBubbleId(12);
    entity->Destroy();
    // Once the record is gone, the getters that read it answer zero or null, whereas the bubble id
    // is kept outside the record and survives.
    EXPECT_FALSE(entity->UnitInfo);
    EXPECT_EQ(entity->ID(), 0);
    EXPECT_EQ(entity->CfgID(), 0);
    EXPECT_FALSE(entity->Pos());
    EXPECT_EQ(entity->BubbleId(), 12);
    EXPECT_EQ(entity->MapId(), 0);
}

} // namespace
} // namespace Q7::ScriptGame::City
