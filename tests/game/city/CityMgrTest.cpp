/*
 * Checks how CityMgr derives the city's play state from buildings being placed, and what a change
 * of state sets off. Creating or deleting an entity's display raises an event, which the fixture
 * forwards to RefreshPlayStateWhenEntityChanged. A change of state then raises its own event,
 * tells the entities and shows or hides the edit grid. The tests compare the states heard by the
 * listener and by the probe entities, so a repeated or skipped change is noticed.
 */
#include "game/city/scene/CityMgr.h"

#include "actors/actor/QELActor.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Destroy.h"
#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraConfig.h"
#include "support/game/CityEntityTest.h"
#include "support/game/LStateProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using test::LStateProbe;
using testing::ElementsAre;

constexpr int kKey = 9003;
constexpr const char* kListener = "CityMgrTest";

class RProbe final : public RCityEntity
{
public:
    int32_t DisplayKey() const override { return kKey; }
    // Records the state and nothing else; the base version is not called.
    void OnCityPlayStateChange(CityPlayState state) override { Heard.push_back(state); }
    std::vector<CityPlayState> Heard;
};

class CityMgrTest : public test::CityEntityTest
{
protected:
    CityMgrTest()
    {
        // Both configurations are process-wide, so default ones are set before the scene is loaded
        // and TearDown sets them back to null for the tests that follow.
        QEL::SingletonConfig<ScriptCore::CameraConfig>::Set(New<ScriptCore::CameraConfig>());
        QEL::SingletonConfig<AreaDrawingConfig>::Set(New<AreaDrawingConfig>());
        AddModel(kKey, "Box");
        AddModel(CityMgr::GridDisplayKey, "Grid");
        Entities.SetFactory(&XCfg::CityUnitType::Building,
                            New<CityEntityPairFactory>(CityEntityClassPair::Of<LStateProbe, RProbe>()));
        QEL::EventMgr::I().RegisterEvent(
            kListener, [this](const Event::TEventCityPlayStateChange& event) { Changes.push_back(event.State); });
        Entities.SetActive(true);
        LoadCityScene();
        // The root listens only while it is active; its scene and camera are not part of this test.
        QEL::EventMgr::I().RegisterEvent(&City, [this](const Event::TEventRCityEntityCreateOrUpdate& event) {
            // The flag tells a removal (true) from a creation or update (false); a removal of the
            // placing target is what returns the city to Normal.
            City.RefreshPlayStateWhenEntityChanged(event.Entity, false);
        });
        QEL::EventMgr::I().RegisterEvent(&City, [this](const Event::TEventRCityEntityDelete& event) {
            City.RefreshPlayStateWhenEntityChanged(event.Entity, true);
        });
    }

    void TearDown() override
    {
        QEL::EventMgr::I().UnregisterEvent(kListener);
        City.DeInit();
        QEL::SingletonConfig<ScriptCore::CameraConfig>::Set(nullptr);
        QEL::SingletonConfig<AreaDrawingConfig>::Set(nullptr);
        CityEntityTest::TearDown();
    }

    // The state is settled before the display side is created, because that creation raises the
    // event from which the city reads whether the building is being placed.
    Ptr<LStateProbe> Put(int64_t id, CityEntityState state)
    {
        const Ptr<cspb::CityUnitInfo> unit = Unit(id, "Building", 111802, 10, 10);
        const Ptr<LStateProbe> entity = Entities.CreateLCitiEntity(unit).As<LStateProbe>();
        entity->Wanted = state;
        entity->RefreshState(false);
        Entities.CreateRCityEntity(entity, true);
        return entity;
    }

    CityEntityMgr& Entities = CityEntityMgr::I();
    CityMgr& City = CityMgr::I();
    std::vector<CityPlayState> Changes;
};

TEST_F(CityMgrTest, ABuildingBeingPlacedPutsTheCityIntoPlacingAndItsRemovalBackToNormal)
{
    Put(1, CityEntityState::Normal);
    // A normal building does not move the city out of None; Normal is entered when a placing ends.
    EXPECT_EQ(City.PlayState(), CityPlayState::None);
    Put(2, CityEntityState::Placing);
    Put(3, CityEntityState::Placing);
    // Buildings 2 and 3 are both being placed, but the city was already in Placing when 3 arrived,
    // so one change is told.
    EXPECT_THAT(Changes, ElementsAre(CityPlayState::Placing));
    ASSERT_TRUE(City.EditGrid());
    EXPECT_TRUE(City.EditGrid()->ActorNode()->ActiveSelf());
    EXPECT_THAT(Entities.OneRCityEntity<RProbe>(1)->Heard, ElementsAre(CityPlayState::Placing));

    // The target is the last one seen placing; an update of another building changes nothing.
    Entities.DeleteEntity(1, false);
    EXPECT_EQ(City.PlayState(), CityPlayState::Placing);
    // Building 3 was placed last and is therefore the target. Building 2 is still there in its
    // placing state, yet the city goes back to Normal.
    Entities.DeleteEntity(3, false);
    EXPECT_THAT(Changes, ElementsAre(CityPlayState::Placing, CityPlayState::Normal));
    EXPECT_FALSE(City.EditGrid()->ActorNode()->ActiveSelf());
}

TEST_F(CityMgrTest, WritingThePlayStateRunsTheChangeOnlyForAnotherState)
{
    Put(1, CityEntityState::Normal);
    City.SetPlayState(CityPlayState::Edit);
    // The second write of the same state must leave no trace, neither in the events nor at the
    // entity.
    City.SetPlayState(CityPlayState::Edit);
    EXPECT_EQ(City.PlayState(), CityPlayState::Edit);
    EXPECT_THAT(Changes, ElementsAre(CityPlayState::Edit));
    EXPECT_THAT(Entities.OneRCityEntity<RProbe>(1)->Heard, ElementsAre(CityPlayState::Edit));
    // Entering Edit does not touch the grid, so none has been made yet.
    EXPECT_FALSE(City.EditGrid());

    // Normal's entry hides the grid, which its first use makes.
    City.SetPlayState(CityPlayState::Normal);
    EXPECT_THAT(Changes, ElementsAre(CityPlayState::Edit, CityPlayState::Normal));
    ASSERT_TRUE(City.EditGrid());
    EXPECT_FALSE(City.EditGrid()->ActorNode()->ActiveSelf());
}

TEST_F(CityMgrTest, TheLogOutLeavesNoPlacingBehindAndALostGridIsMadeAgain)
{
    Put(1, CityEntityState::Placing);
    const Ptr<ScriptCore::QELActor> grid = City.EditGrid();
    ASSERT_TRUE(grid);
    City.DeInit();
    EXPECT_EQ(City.PlayState(), CityPlayState::None);
    // The reset to None raises no event: the list still ends with the Placing from the start of
    // the test.
    EXPECT_THAT(Changes, ElementsAre(CityPlayState::Placing));

    // Destroys the node while the actor is still held here, which is how a grid lost with its
    // scene looks to the manager. The next activation has to notice the dead node and make a new
    // actor.
    engine::DestroyImmediate(grid->ActorNode());
    City.SetCityEditGridActive(true);
    EXPECT_NE(City.EditGrid(), grid);
    EXPECT_TRUE(City.EditGrid()->ActorNode()->ActiveSelf());
}

} // namespace
} // namespace Q7::ScriptGame::City
