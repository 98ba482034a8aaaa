/*
 * Opens the upgrade, details and hut windows over real city entities and reads what they show.
 * BuildingWindows registers the queue and entity managers on top of the management fixture; Make
 * puts a building into the city from the same message type that describes a city unit, and For
 * wraps it as the data a window is opened with. From there the tests drive the windows by taps,
 * fired events and queue notices, step frames so the changes can take effect, and compare texts
 * and states.
 */
#include "ManagementWindowTest.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/module/ModuleMgr.h"
#include "engine/scene/Node.h"
#include "game/city/building/CityBuildingFactory.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/management/BuildingUtils.h"
#include "game/management/building/UIBuildingDetails.h"
#include "game/management/building/UIBuildingHut.h"
#include "game/management/building/UIBuildingUpgrade.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"
#include "support/game/BuildQueues.h"
#include "support/ui/ViewChecks.h"
#include "ui/UIHelper.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame {
namespace {

using City::LBuilding;
using City::RBuilding;
using cspb::PlayerQueueState;
using Queue::QueueState;
using testing::ElementsAre;
using XCfg::BuildingIDType;
using XCfg::RssIDType;

constexpr std::int64_t kHallId = 70;
constexpr std::int64_t kHutId = 71;
constexpr std::int64_t kHouseId = 72;

class BuildingWindows : public ManagementWindowTest
{
protected:
    void SetUp() override
    {
        ManagementWindowTest::SetUp();
        ModuleMgr::I().Register(Queue::PlayerQueueMgr::I());
        ModuleMgr::I().Register(City::CityEntityMgr::I());
        // The entity manager needs a factory for the building type before Make can create one and
        // look it up as an RBuilding.
        City::CityEntityMgr::I().SetFactory(&XCfg::CityUnitType::Building, New<City::CityBuildingFactory>());
    }

    void TearDown() override
    {
        ModuleMgr::I().UnRegister(City::CityEntityMgr::I());
        ModuleMgr::I().UnRegister(Queue::PlayerQueueMgr::I());
        ManagementWindowTest::TearDown();
    }

    /// A building of the city, without its model.
    static Ptr<RBuilding> Make(std::int64_t id, std::int32_t cfgId, std::int32_t level)
    {
        const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
        unit->unitID = id;
        unit->cfgID = cfgId;
        unit->unitType = XCfg::CityUnitType::I().Building();
        unit->pos = New<cspb::Coord>();
        unit->property = New<cspb::CityPropertyUnion>();
        unit->property->building = New<cspb::CityBuildingProp>();
        unit->property->building->level = level;
        // The entity is fetched back by its id on the next line, so each building of a test needs
        // an id of its own.
        City::CityEntityMgr::I().CreateEntity(unit, false);
        return City::CityEntityMgr::I().OneRCityEntity<RBuilding>(id);
    }

    template <class Data>
    static Ptr<Data> For(const Ptr<RBuilding>& building)
    {
        const Ptr<Data> data = New<Data>();
        data->Building = building;
        return data;
    }

    /// The texts of the active copies of a template, beside it.
    static std::vector<std::string> CopiesText(const Ref<Node>& itemTemplate, const std::string& child)
    {
        // Copies are told from other siblings by bearing the template's name. The template itself
        // and copies that are switched off are left out, and the texts come in the order of the
        // children.
        std::vector<std::string> texts;
        for (const Ptr<Node>& node : itemTemplate->Parent()->Children()) {
            if (node.Get() != itemTemplate.Get() && node->Name == itemTemplate->Name && node->ActiveSelf()) {
                texts.push_back(UIHelper::GetComponent<QELText>(node, child)->GetText());
            }
        }
        return texts;
    }
};

TEST_F(BuildingWindows, TheirViewsMatchTheirTemplates)
{
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults found.
    EXPECT_EQ(test::FindViewFaults(), std::vector<std::string>{});
}

TEST_F(BuildingWindows, TheUpgradeShowsWhatTheNextLevelBringsAndWhatItStillNeeds)
{
    Own({{RssIDType::RssIDWood, 150}, {RssIDType::RssIDIron, 40}});
    const Ptr<RBuilding> hall = Make(kHallId, BuildingIDType::CityHall, 1);
    Make(kHouseId, BuildingIDType::Dwelling, 1);
    const Ptr<UIBuildingUpgrade> window = Open<UIBuildingUpgrade>(For<UIBuildingUpgradeData>(hall));
    EXPECT_EQ(window->V->Title->GetText(), "Harbour Hall Lv. 1");
    // The additions are differences between the two levels, as the details table below bears out:
    // residents 18 - 12 = 6 and food storage 200 - 120 = 80.
    EXPECT_THAT(CopiesText(window->V->GoEffectItem, "TextAddition"), ElementsAre("+6", "+80"));
    // The hall's level 2 needs a dwelling of level 2, which the city lacks, and more wood than it has.
    EXPECT_THAT(CopiesText(window->V->GoDeficiency, "Value"), ElementsAre("Cabin Lv. 2", "150/200"));
    EXPECT_THAT(CopiesText(window->V->GoAdequacy, "Value"), ElementsAre("40/20"));
    EXPECT_TRUE(window->V->GoUpgrade->ActiveSelf());
    EXPECT_FALSE(window->V->GoUpgrading->ActiveSelf());
    Screenshot("management-building-upgrade");

    // An unmet condition refuses on the client.
    Player.Tap(window->V->GoUpgrade);
    EXPECT_TRUE(Sent.empty());

    Player.Tap("UIBuildingUpgrade", "BtnInfo");
    Player.WaitFor("UIBuildingDetails");
    const Ptr<UIBuildingDetails> details = WndMgr::Get<UIBuildingDetails>();
    EXPECT_THAT(details->TableTexts(),
                ElementsAre(ElementsAre("Level", "Most residents", "Food storage", "Power"),
                            ElementsAre("1", "12", "120", "100"), ElementsAre("2", "18", "200", "200")));
    // Row 0 is the first below the header, the one for the hall's current level 1.
    EXPECT_EQ(details->LitRow(), 0);
    Screenshot("management-building-details");
}

TEST_F(BuildingWindows, ABuildingConditionCountsTheCitysBuildingsOfThatKindAndLevel)
{
    constexpr std::int32_t kHarpoonTower = 111819;
    const Ptr<XCfg::BuildingBuild> tower = BuildingUtils::GetBuildingBuildCfg(kHarpoonTower);
    ASSERT_TRUE(tower);
    // This refers into the row's own list, so the row held by tower has to outlive it.
    const Cfg::Condition& needsHall = tower->Condition.at(0);
    EXPECT_EQ(ConditionChecker::ConditionDesc(&needsHall), "Harbour Hall at level 2");
    Make(kHallId, BuildingIDType::CityHall, 1);
    EXPECT_FALSE(ConditionChecker::Check(&needsHall));
    EXPECT_EQ(BuildingUtils::CanBuild(kHarpoonTower), BuildResult::ConditionNotMet);
    // A second hall is no rule of the game, but one of level 2 is counted whichever it is.
    Make(kHallId + 10, BuildingIDType::CityHall, 2);
    EXPECT_TRUE(ConditionChecker::Check(&needsHall));
    // With the condition met, the answer moves on to the cost, which shows that CanBuild uses the
    // same check.
    EXPECT_EQ(BuildingUtils::CanBuild(kHarpoonTower), BuildResult::NotEnoughRss);
}

TEST_F(BuildingWindows, AnUpdateOfTheBuildingClosesTheUpgradeOnTheNextFrame)
{
    const Ptr<RBuilding> house = Make(kHouseId, BuildingIDType::Dwelling, 1);
    Open<UIBuildingUpgrade>(For<UIBuildingUpgradeData>(house));
    // Nothing about a building changes here; the event alone drives the window. The other id comes
    // first and is given frames to act, so that a close put off to a later frame would still be
    // noticed.
    EventMgr::I().FireEvent({}, City::Event::TEventLCityBuildingUpdate{.BuildingID = kHallId});
    StepFrames(2);
    EXPECT_TRUE(Player.IsShown("UIBuildingUpgrade")) << "another building's update";
    EventMgr::I().FireEvent({}, City::Event::TEventLCityBuildingUpdate{.BuildingID = kHouseId});
    StepFrames(3);
    EXPECT_FALSE(Player.IsShown("UIBuildingUpgrade"));
}

TEST_F(BuildingWindows, TheHutShowsABusyAnIdleAndALockedQueue)
{
    const Ptr<RBuilding> hut = Make(kHutId, BuildingIDType::BuildingHut, 1);
    Make(kHouseId, BuildingIDType::Dwelling, 1);
    // Ten seconds have gone and thirty are left of forty, hence the label of 00:00:30 and the
    // progress of 0.25. Two queues are notified, yet three lines appear: the last is the locked
    // one.
    test::NotifyQueues({test::BuildQueue(1, 1, PlayerQueueState::Working, kHouseId, Now() - 10000, Now() + 30000),
                        test::BuildQueue(2, 2, PlayerQueueState::Idle, 0, 0, 0)});
    const Ptr<UIBuildingHut> window = Open<UIBuildingHut>(For<UIBuildingHutData>(hut));
    const std::vector<Ptr<BuildQueueItem>> items = window->Items();
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0]->State(), QueueState::Busy);
    EXPECT_EQ(items[1]->State(), QueueState::Idle);
    EXPECT_EQ(items[2]->State(), QueueState::Lock);
    EXPECT_EQ(items[0]->View()->LabBuilding->GetText(), "Cabin Lv. 1");
    EXPECT_EQ(items[0]->View()->LabTime->GetText(), "00:00:30");
    EXPECT_NEAR(items[0]->View()->BuildProgress->Value(), 0.25f, 0.01f);
    EXPECT_EQ(items[2]->View()->LabLock->GetText(), "A third builder joins when the hall reaches level 2.");
    // After 1.1 seconds about 28.9 are left, and the label shows 28: part seconds are cut off, not
    // rounded.
    RunFor(1.1);
    GameTime::I().Update(0);
    Step();
    EXPECT_EQ(items[0]->View()->LabTime->GetText(), "00:00:28");
    Screenshot("management-build-hut");

    // The hut's lines follow its queues, but not those of another kind.
    test::NotifyQueues({test::BuildQueue(2, 2, PlayerQueueState::Preparing, kHouseId, 0, 0)});
    // The items were collected before this notice, so the window has to update its lines in place;
    // replacing them would leave these pointers with the old state.
    EXPECT_EQ(items[1]->State(), QueueState::Preparing);
    EXPECT_EQ(items[1]->View()->LabTime->GetText(), "Waiting for a worker");

    Player.Tap(items[1]->View()->GoBuilding);
    Player.Tap("UIBuildingHut", "titleBg/CloseBtn");
    StepFrames(2);
    EXPECT_FALSE(Player.IsShown("UIBuildingHut"));
}

} // namespace
} // namespace Q7::ScriptGame
