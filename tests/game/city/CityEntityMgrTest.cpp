/*
 * Checks how the city's entity manager keeps a logic half and a render half for a unit, and when
 * models, states and events arrive. Units enter by direct calls or by server messages; a factory
 * chosen by unit type makes the pair, and the render half gets its actor once the city scene is
 * loaded. A probe component on the render half writes what it hears to a global trace, which tests
 * compare in order. Models take frames to arrive, so tests step frames before reading the trace,
 * and clear it ahead of the step under test.
 */
#include "game/city/entity/CityEntityMgr.h"

#include "actors/actor/ActorMgr.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "game/city/CityEvents.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/LCityDriftBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/building/RCityDriftBuilding.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityInteractionFactory.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"
#include "support/game/CityEntityTest.h"
#include "support/game/LStateProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using test::LStateProbe;
using testing::ElementsAre;
using testing::IsEmpty;

// kHouseKey links the model registered by the fixture with the display key that RProbe gives;
// kHouse is the unit's configuration id, a separate number.
constexpr int kHouseKey = 9001;
constexpr int32_t kHouse = 111802;
constexpr const char* kListener = "CityEntityMgrTest";

// Global because the manager, not the test, creates the components that write to it. It outlives a
// test, so the fixture clears it.
std::vector<std::string> g_Trace;

/// A component that writes what it hears; on a state change it may ask for a refresh again, as a model swap does.
class ProbeComponent final : public CityEntityComponent
{
public:
    void OnLoad() override { g_Trace.emplace_back("load"); }
    void OnEntityStateChange(CityEntityState curr, CityEntityState prev) override
    {
        // The arguments come as current, previous, but the text reads previous>current: "state
        // 0>8" is None to Normal.
        g_Trace.push_back("state " + std::to_string(static_cast<int>(prev)) + ">" +
                          std::to_string(static_cast<int>(curr)));
        // Calls back into the render half from inside its own notification.
        if (Reenter && R) {
            R->EntityInfoChanged();
        }
    }
    void OnEntityInfoChanged() override { g_Trace.emplace_back("info"); }
    void OnPositionChanged() override { g_Trace.emplace_back("position"); }
    void OnUnload() override { g_Trace.emplace_back("unload"); }
    void OnDestroy() override { g_Trace.emplace_back("destroy"); }

    // Static so that a test can switch it without holding the component; the fixture resets it.
    static inline bool Reenter = false;
};

class RProbe final : public RCityEntity
{
public:
    int32_t DisplayKey() const override { return kHouseKey; }
    std::vector<EntityComponentAttribute> ComponentAttributes() const override
    {
        return {EntityComponentAttribute::Of<ProbeComponent>("ProbeComponent")};
    }
};

class CityEntityMgrTest : public test::CityEntityTest
{
protected:
    CityEntityMgrTest()
    {
        g_Trace.clear();
        ProbeComponent::Reenter = false;
        AddModel(kHouseKey, "House");
        // The factory decides the classes of both halves, so it must be set before a unit is
        // created. LStateProbe lets a test choose the state that RProbe is then told of.
        Mgr.SetFactory(&XCfg::CityUnitType::Building,
                       New<CityEntityPairFactory>(CityEntityClassPair::Of<LStateProbe, RProbe>()));
        QEL::EventMgr::I().RegisterEvent(
            kListener, [this](const Event::TEventLCityEntityDelete& event) { Deleted.push_back(event.ID); });
        QEL::EventMgr::I().RegisterEvent(
            kListener, [this](const Event::TEventLCityBuildingUpdate& event) { Updated.push_back(event.BuildingID); });
    }

    void TearDown() override
    {
        // Both handlers capture the fixture, so they go before the base class tears the city down.
        QEL::EventMgr::I().UnregisterEvent(kListener);
        CityEntityTest::TearDown();
    }

    // Takes the server's route through the message dispatcher, so that the handler for the message
    // runs too; CreateEntities skips that step.
    static void Add(std::vector<Ptr<cspb::CityUnitInfo>> units)
    {
        const Ptr<cspb::AddCityUnitsNtf> ntf = New<cspb::AddCityUnitsNtf>();
        ntf->units = std::move(units);
        QEL::MessageMgr::HandleMessage(ntf);
    }

    static void Remove(std::vector<int64_t> ids)
    {
        const Ptr<cspb::RemoveCityUnitsNtf> ntf = New<cspb::RemoveCityUnitsNtf>();
        ntf->unitIDs = std::move(ids);
        QEL::MessageMgr::HandleMessage(ntf);
    }

    // removeTime is in the milliseconds of GameTime; only the sweep test sets it.
    static Ptr<cspb::CityUnitInfo> House(int64_t id, int64_t removeTime = 0)
    {
        Ptr<cspb::CityUnitInfo> unit = Unit(id, "Building", kHouse, 10, 10);
        unit->removeTime = removeTime;
        return unit;
    }

    CityEntityMgr& Mgr = CityEntityMgr::I();
    std::vector<int64_t> Deleted;
    std::vector<int64_t> Updated;
};

TEST_F(CityEntityMgrTest, UnitsMadeBeforeTheSceneGetTheirModelsWhenItLoadsAndTheirStateOnce)
{
    Mgr.CreateEntities({House(1), House(2)}, false);
    const Ptr<RCityEntity> house = Mgr.OneRCityEntity(1);
    ASSERT_TRUE(house);
    EXPECT_FALSE(house->Actor);
    // With no model yet, the refresh must reach no component. It is not made up for later either:
    // the trace below has one info per house.
    house->EntityInfoChanged();
    EXPECT_THAT(g_Trace, IsEmpty());

    LoadCityScene();
    ASSERT_TRUE(house->Actor);
    EXPECT_EQ(house->Actor->ActorNode()->Parent(), Mgr.Root());
    // The actor exists right after the scene load, but its model and collider are read after two
    // frames.
    StepFrames(2);
    ASSERT_TRUE(house->SceneObject());
    EXPECT_TRUE(house->Collider());
    EXPECT_EQ(house->State(), CityEntityState::Normal);
    // Each of the two houses: the model, its place, the state from None, the info.
    EXPECT_THAT(g_Trace, ElementsAre("load", "position", "state 0>8", "info", "load", "position", "state 0>8", "info"));

    // After the scene, a new unit loads at once.
    Add({House(3)});
    EXPECT_TRUE(Mgr.OneRCityEntity(3)->Actor);
    // A unit announced by message is marked new-born, while one created directly with false is
    // not.
    EXPECT_TRUE(Mgr.OneLCityEntity(3)->UnitInfo->IsNewBorn);
    EXPECT_FALSE(Mgr.OneLCityEntity(1)->UnitInfo->IsNewBorn);
}

TEST_F(CityEntityMgrTest, AStateChangeThatRefreshesTheEntityAgainIsDeliveredOnce)
{
    LoadCityScene();
    Mgr.CreateEntity(House(1), true);
    StepFrames(2);
    g_Trace.clear();
    ProbeComponent::Reenter = true;
    const Ptr<LStateProbe> logic = Mgr.OneLCityEntity<LStateProbe>(1);
    logic->Wanted = CityEntityState::Upgrading;
    logic->RefreshState(true);
    // The first info comes from the refresh that the component asks for inside the state change,
    // the second from the outer refresh. The new state has to be stored before the component is
    // told, or the inner refresh would announce 8>5 again.
    EXPECT_THAT(g_Trace, ElementsAre("state 8>5", "info", "info"));
}

TEST_F(CityEntityMgrTest, AKnownUnitSentAgainIsUpdatedAndAnUnknownTypeIsRefused)
{
    Mgr.CreateEntities({House(1)}, false);
    const Ptr<LCityEntity> first = Mgr.OneLCityEntity(1);
    const Ptr<RCityEntity> render = Mgr.OneRCityEntity(1);
    const Ptr<cspb::CityUnitInfo> again = House(1);
    again->property->building = New<cspb::CityBuildingProp>();
    again->property->building->level = 2;
    Add({again});
    // Both halves are kept, so pointers held elsewhere stay good. What changes is the record,
    // which is now the object sent in the message, and an update event goes out.
    EXPECT_EQ(Mgr.OneLCityEntity(1), first);
    EXPECT_EQ(Mgr.OneRCityEntity(1), render);
    EXPECT_EQ(first->UnitInfo, again);
    EXPECT_THAT(Updated, ElementsAre(1));

    Ptr<cspb::CityUnitInfo> odd = House(8);
    // No factory is registered for 99, so neither half is made.
    odd->unitType = 99;
    test::ExpectError("Find entity factory by unitType failed! unitType = 99");
    EXPECT_FALSE(Mgr.CreateEntity(odd, false));
    EXPECT_FALSE(Mgr.OneRCityEntity(8));
}

TEST_F(CityEntityMgrTest, TheSweepDeletesWhatHasExpiredAndSparesAUnitSentAgainWithALaterTime)
{
    const int64_t now = QEL::GameTime::I().Time();
    Mgr.CreateEntities({House(1, now + 1000), House(2, now + 1000), House(3, now + 5000)}, false);
    EXPECT_EQ(Mgr.ClosestExpiredTime(), now + 1000);
    EXPECT_THAT(Mgr.ClosestExpiredEntities(), ElementsAre(1, 2));
    // The server moves one of them later: it stays listed, but goes by its record of now.
    Add({House(2, now + 5000)});

    // 1.1 seconds passes now + 1000. Unit 2 is still listed as due, but its record says now +
    // 5000, so it is spared and listed again with unit 3.
    RunFor(1.1);
    EXPECT_THAT(Deleted, ElementsAre(1));
    EXPECT_TRUE(Mgr.OneLCityEntity(2));
    EXPECT_EQ(Mgr.ClosestExpiredTime(), now + 5000);
    EXPECT_THAT(Mgr.ClosestExpiredEntities(), ElementsAre(2, 3));

    // 5.1 seconds in total, past the second time. With nothing left to expire, the closest time
    // becomes the largest int64_t.
    RunFor(4);
    EXPECT_THAT(Deleted, ElementsAre(1, 2, 3));
    EXPECT_EQ(Mgr.ClosestExpiredTime(), std::numeric_limits<int64_t>::max());
}

TEST_F(CityEntityMgrTest, ARemovedUnitLosesBothHalvesAndTheLogOutForgetsTheScene)
{
    LoadCityScene();
    Mgr.CreateEntity(House(1), true);
    StepFrames(2);
    const Ptr<RCityEntity> render = Mgr.OneRCityEntity(1);
    const Ptr<LCityEntity> logic = Mgr.OneLCityEntity(1);
    g_Trace.clear();
    // Unit 5 does not exist, but a delete event goes out for it as well. The test still holds both
    // halves of unit 1 and so can see that they were emptied.
    Remove({1, 5});
    EXPECT_THAT(g_Trace, ElementsAre("destroy"));
    EXPECT_FALSE(render->Actor);
    EXPECT_FALSE(logic->UnitInfo);
    EXPECT_FALSE(Mgr.OneRCityEntity(1));
    EXPECT_THAT(Deleted, ElementsAre(1, 5));

    // After DeInit and Init the scene counts as not loaded, so a new unit gets no actor yet.
    Mgr.DeInit();
    Mgr.Init();
    EXPECT_FALSE(Mgr.IsSceneLoaded());
    Add({House(2)});
    EXPECT_FALSE(Mgr.OneRCityEntity(2)->Actor);
}

TEST_F(CityEntityMgrTest, AHandleFindsWhatALookupWouldAsUnitsComeAndGo)
{
    LoadCityScene();
    // The handles are made before the unit exists, so a failed lookup must not be remembered as
    // final.
    CityEntityHandle<LCityEntity> logic(1);
    CityEntityHandle<RCityEntity> render(1);
    CityEntityHandle<RBuilding> building(1);
    EXPECT_FALSE(logic.Get());
    Add({House(1)});
    ASSERT_TRUE(logic.Get());
    EXPECT_EQ(logic.Get(), Mgr.OneLCityEntity(1).Get());
    EXPECT_EQ(render.Get(), Mgr.OneRCityEntity(1).Get());
    EXPECT_FALSE(building.Get()) << "the probe's render half is no building";

    Remove({1});
    EXPECT_FALSE(logic.Get());
    EXPECT_FALSE(render.Get());
    // A handle that kept its pointer past the removal would differ from the lookup here.
    Add({House(1)});
    ASSERT_TRUE(logic.Get());
    EXPECT_EQ(logic.Get(), Mgr.OneLCityEntity(1).Get()) << "a new entity of the same id";
    Add({House(2)});
    render.Reset(2);
    EXPECT_EQ(render.Get(), Mgr.OneRCityEntity(2).Get());
}

TEST_F(CityEntityMgrTest, ASecondSceneLoadLetsTheFirstModelGoAndBringsTheStateBack)
{
    LoadCityScene();
    Mgr.CreateEntity(House(1), true);
    StepFrames(2);
    const Ptr<RCityEntity> house = Mgr.OneRCityEntity(1);
    // Holding the first actor keeps its address in use, so a new actor cannot be mistaken for it
    // in the comparison below.
    const Ptr<Q7::ScriptCore::QELActor> first = house->Actor;
    const int actors = Q7::ScriptCore::ActorMgr::Count();
    g_Trace.clear();

    LoadCityScene();
    EXPECT_NE(house->Actor, first);
    // An unchanged count means that the old actor left when the new one came; one component means
    // that the probe was not attached twice.
    EXPECT_EQ(Q7::ScriptCore::ActorMgr::Count(), actors);
    EXPECT_EQ(house->ComponentCount(), 1);
    StepFrames(2);
    // The state starts from None again for the new model, so the component hears 0>8 although the
    // entity had already reached Normal.
    EXPECT_THAT(g_Trace, ElementsAre("unload", "load", "position", "state 0>8", "info"));
}

TEST_F(CityEntityMgrTest, ActivationBringsEntitiesUpToDateWithWhatChangedMeanwhile)
{
    LoadCityScene();
    Mgr.CreateEntity(House(1), true);
    StepFrames(2);
    Mgr.SetActive(false);
    EXPECT_FALSE(Mgr.Root()->ActiveSelf());
    const Ptr<LStateProbe> logic = Mgr.OneLCityEntity<LStateProbe>(1);
    logic->Wanted = CityEntityState::Upgrading;
    // While the manager is inactive the render half stays at Normal; SetActive(true) carries the
    // new state over.
    logic->RefreshState(true);
    EXPECT_EQ(Mgr.OneRCityEntity(1)->State(), CityEntityState::Normal);

    Mgr.SetActive(true);
    EXPECT_EQ(Mgr.OneRCityEntity(1)->State(), CityEntityState::Upgrading);
}

TEST_F(CityEntityMgrTest, InteractionKindsShareOneFactoryAndQueriesFilterByTypeAndConfig)
{
    // Treasure joins the shared interaction factory, while Building has its own factory from the
    // fixture and so is no interaction type.
    CityInteractionFactory::Register(&XCfg::CityUnitType::Treasure, CityEntityClassPair::Of<LStateProbe, RProbe>());
    Mgr.CreateEntities({House(1), Unit(2, "Treasure", 5), House(3)}, false);
    EXPECT_TRUE(CityInteractionFactory::IsInteractionType(UnitType("Treasure")));
    EXPECT_FALSE(CityInteractionFactory::IsInteractionType(UnitType("Building")));
    EXPECT_EQ(Mgr.AllLCityBuilding(kHouse).size(), 2U);
    // Units 1 and 3 share this configuration, and the single lookup gives unit 1.
    EXPECT_EQ(Mgr.OneRCityBuilding(kHouse)->ID(), 1);
    EXPECT_EQ(Mgr.AllRCityEntity(UnitType("Treasure")).size(), 1U);
    EXPECT_THAT(
        Mgr.AllLCityEntity<LStateProbe>(UnitType("Building"), [](const LStateProbe& probe) { return probe.ID() == 3; }),
        ElementsAre(Mgr.OneLCityEntity<LStateProbe>(3)));
}

/// The manager as the game makes it, with the factories of its own constructor.
using CityEntityFactories = test::CityEntityTest;

TEST_F(CityEntityFactories, BuildingsAndDriftingBuildingsAreMadeBeforeTheBuildingsManagerStarts)
{
    CityEntityMgr& mgr = CityEntityMgr::I();
    mgr.CreateEntities({Unit(1, "Building", kHouse, 10, 10), Unit(2, "DriftBuilding", 13161001, 30, 30)}, false);
    // Each lookup names the concrete class expected for the unit type, so a wrong pairing in
    // either half shows here.
    EXPECT_TRUE(mgr.OneLCityEntity<LBuilding>(1));
    EXPECT_TRUE(mgr.OneRCityEntity<RBuilding>(1));
    EXPECT_TRUE(mgr.OneLCityEntity<LCityDriftBuilding>(2));
    EXPECT_TRUE(mgr.OneRCityEntity<RCityDriftBuilding>(2));
}

} // namespace
} // namespace Q7::ScriptGame::City
