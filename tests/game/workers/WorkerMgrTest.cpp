/*
 * Fills the city with workers of known trade and quality and checks what the worker manager and
 * its helpers report: free, sick and homeless workers, sorted and grouped lists, tutorial filters,
 * commands for schedule states, the worker card and satisfaction bands. Workers are added through
 * the fixture, which gives them to the manager that the tests then query. Sickness and extra
 * housing arrive as protocol data. The small tables below replace the game's own, so the expected
 * ids and orders can be worked out from them.
 */
#include "game/workers/WorkerMgr.h"

#include "config/tables/buffs.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/worker/LCityWorker.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/management/BuffMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerUtil.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/player_info.h"
#include "support/game/WorkerTest.h"
#include "ui/widgets/images/QELImage.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::Worker {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int32_t kPlain = 19320001;
constexpr int32_t kArchitect = 19320002;
constexpr int32_t kLegend = 19320003;
constexpr int32_t kChef = 19320004;

// Rows that leave out a field take the defaults, so the first worker is unemployed and common. The
// satisfaction rows are out of order on purpose of the lookup: the highest band has id 2 and the
// middle one id 3.
constexpr std::string_view kTables = R"(
table Worker:
  defaults: {Occupation: WokrerOccupation.Unemployed, Quality: CommonQuality.Common}
  19320001: {}
  19320002: {Occupation: WokrerOccupation.Architect, Quality: CommonQuality.Rare}
  19320003: {Occupation: WokrerOccupation.Architect, Quality: CommonQuality.Legendary}
  19320004: {Occupation: WokrerOccupation.Chef, Quality: CommonQuality.Uncommon}
  19320005: {Occupation: WokrerOccupation.Chef, Quality: CommonQuality.Rare}
  Wendy: {Quality: CommonQuality.Epic}
table WorkerSatisfaction:
  1: {Left: 0, Right: 3999}
  2: {Left: 7500, Right: 10000}
  3: {Left: 4000, Right: 7499}
table Buff:
  1170001: {Properties: [BuffProperty.ResidentialCapacityAdd], ValueType: BuffValueType.Abs}
table WorkerImage:
  1: {HeadDisplaykey: 1524001}
)";

class WorkerMgrTest : public test::WorkerTest
{
protected:
    WorkerMgrTest() : WorkerTest(kTables) {}

    static WorkerMgr& Mgr() { return WorkerMgr::I(); }
};

TEST_F(WorkerMgrTest, ClientMadeWorkersAreInNoListOrCount)
{
    // The last argument marks the worker as made by the client. Such workers are found by id but
    // left out of counts and searches for free ones.
    AddWorker(1, kPlain, 0, 0, true);
    AddWorker(2, kPlain, 0, 0, true);
    EXPECT_EQ(Mgr().GetAllWorkerNum(), 0);
    EXPECT_FALSE(Mgr().HasFreeWorker());
    // Starts at -1 so that the zero checked below proves that a failed search overwrites the
    // output.
    int64_t id = -1;
    EXPECT_FALSE(Mgr().FindOneFreeWorker(id));
    EXPECT_EQ(id, 0);
    // They are still workers of the city.
    EXPECT_NE(Mgr().GetWorkerActionModel(1), nullptr);
    // No worker 3 was added: an unknown id gives zero for the config and null for the job model.
    EXPECT_EQ(Mgr().GetWorkerCfgId(3), 0);
    EXPECT_EQ(Mgr().GetWorkerJobModel(3), nullptr);
}

TEST_F(WorkerMgrTest, FreeWorkersHaveNoAssignmentAndAreNotSick)
{
    // Worker 1 is ruled out by its assignment and worker 3 by the sickness set below, which leaves
    // worker 2.
    AddWorker(1, kPlain, 600, 1);
    AddWorker(2, kPlain);
    AddWorker(3, kPlain);
    const auto health = New<cspb::WorkerHealthInfo>();
    health->recoverPeriod = 5;
    Mgr().GetWorkerEntity(3)->OnWorkerHealthChange(health);
    EXPECT_THAT(Mgr().GetAllFreeWorkerId(), ElementsAre(2));
    EXPECT_EQ(Mgr().GetSickWorkerNum(), 1);
    EXPECT_TRUE(Mgr().IsSick(3));
    int64_t id = 0;
    EXPECT_TRUE(Mgr().FindOneFreeWorker(id));
    EXPECT_EQ(id, 2);
}

TEST_F(WorkerMgrTest, TheHomelessCountGoesBelowZeroWhenThereIsRoomToSpare)
{
    for (int64_t id = 1; id <= 10; ++id) {
        AddWorker(id, kPlain);
    }
    // The buff manager is started before the message that carries the buff, and shut down at the
    // end so that the buff does not reach later tests.
    BuffMgr::I().Init();
    const auto ntf = New<cspb::BuffNtf>();
    const auto buff = New<cspb::Buff>();
    buff->ID = 1;
    buff->toTyp = cspb::BuffToTyp::ToTypePlayer;
    buff->cfgID = 1170001;
    buff->value = 12;
    ntf->buffs.push_back(buff);
    MessageMgr::HandleMessage(ntf);
    // Ten workers against room for twelve: 10 - 12 = -2. The result is not cut off at zero, so a
    // caller can read the spare room from it.
    EXPECT_EQ(Mgr().GetHomelessWorkerNum(), -2);
    BuffMgr::I().DeInit();
}

TEST_F(WorkerMgrTest, TheBestMatchComesFirst)
{
    AddWorker(1, kPlain);
    AddWorker(2, kChef);
    AddWorker(3, kArchitect);
    AddWorker(4, kLegend);
    AddWorker(5, 19320005);
    AddWorker(6, kPlain);
    const int32_t architect = XCfg::WokrerOccupation::I().Architect();
    // Architects come first, the better quality ahead: legendary 4, then rare 3. The others run
    // the opposite way, common 1 and 6, uncommon 2, rare 5, so the better workers of another trade
    // are offered last. Equal workers stay in the order of their ids.
    EXPECT_THAT(Mgr().GetAllFreeWorkerIdOrderByOccupation(architect), ElementsAre(4, 3, 1, 6, 2, 5));
}

TEST_F(WorkerMgrTest, QualityGroupsStandInTheOrderOfTheirFirstWorker)
{
    AddWorker(1, kLegend);
    AddWorker(2, kPlain);
    AddWorker(3, kArchitect);
    AddWorker(4, kPlain);
    AddWorker(5, kLegend);
    std::vector<std::pair<int32_t, std::vector<int64_t>>> groups;
    for (const auto& [quality, ids] : Mgr().GetWorkerIdListGroupByQuality()) {
        groups.emplace_back(quality, ids);
    }
    const XCfg::CommonQuality& qualities = XCfg::CommonQuality::I();
    using Group = std::pair<int32_t, std::vector<int64_t>>;
    // The groups are not sorted by quality: Common stands before Rare because worker 2 comes
    // before worker 3. Within a group the ids keep their order.
    EXPECT_THAT(groups, ElementsAre(Group{qualities.Legendary(), {1, 5}}, Group{qualities.Common(), {2, 4}},
                                    Group{qualities.Rare(), {3}}));
}

TEST_F(WorkerMgrTest, TheTutorialFiltersNameOneWorkerOrAllThatMatch)
{
    AddWorker(1, XCfg::FteWorkerType::Wendy);
    AddWorker(2, kPlain);
    int64_t single = -1;
    // A filter that names one worker answers through the second argument and leaves the list
    // empty. If that worker is not in the city, the argument is set to zero, replacing the 1 found
    // before.
    EXPECT_THAT(Mgr().WorkerFilter(WorkerFilterType::Wendy, single), IsEmpty());
    EXPECT_EQ(single, 1);
    EXPECT_THAT(Mgr().WorkerFilter(WorkerFilterType::Hans, single), IsEmpty());
    EXPECT_EQ(single, 0);
    EXPECT_TRUE(Mgr().IsFteWorker(1));

    // Both workers are in the water, but only the first also holds food. The filter asks for both
    // flags together, so having one of them is not enough.
    Body(2).AddEnvFlag(WorkerEnvState::InWater);
    Body(1).AddEnvFlag(WorkerEnvState::InWater);
    Body(1).AddEnvFlag(WorkerEnvState::HoldFood);
    EXPECT_THAT(Mgr().WorkerFilter(WorkerFilterType::WorkerEnvState, single, WorkerJobState::None,
                                   WorkerEnvState::InWater | WorkerEnvState::HoldFood),
                ElementsAre(1));
    // No life state is passed, and the default matches both workers, neither of which has been
    // given a life flag.
    EXPECT_THAT(Mgr().WorkerFilter(WorkerFilterType::WorkerLifeState, single), ElementsAre(1, 2));
    EXPECT_THAT(Mgr().WorkerFilter(WorkerFilterType::WorkerJobState, single, WorkerJobState::Free), ElementsAre(1, 2));
}

TEST_F(WorkerMgrTest, AStateTurnsIntoTheCommandOfItsWork)
{
    const XCfg::ScheduleState& states = XCfg::ScheduleState::I();
    const XCfg::WorkerWorkType& types = XCfg::WorkerWorkType::I();
    // One row of the check: a schedule state, a work type and the client mark, with the command
    // they should lead to.
    struct Case
    {
        int32_t State;
        int32_t WorkType;
        bool IsClient;
        CommandType Command;
    };
    for (const Case& c : {
             // Eating, Sleeping and Idle settle the command whatever the work type is. For the two
             // working states the work type decides. Cooking depends on which of the two it is,
             // and Interaction on the client mark. None and Research end in Rest.
             Case{states.Eating(), types.Gather(), false, CommandType::Meal},
             Case{states.Sleeping(), types.Building(), false, CommandType::Sleeping},
             Case{states.Idle(), types.Gather(), false, CommandType::Rest},
             Case{states.Working(), types.None(), false, CommandType::Rest},
             Case{states.Working(), types.Gather(), false, CommandType::Gather},
             Case{states.FurtherWorking(), types.Building(), false, CommandType::EnterHouse},
             Case{states.Working(), types.Interaction(), true, CommandType::SeekHelp},
             Case{states.Working(), types.Interaction(), false, CommandType::Rescue},
             Case{states.Working(), types.Cooking(), false, CommandType::EnterHouse},
             Case{states.FurtherWorking(), types.Cooking(), false, CommandType::BuildInteraction},
             Case{states.Working(), types.Explore(), false, CommandType::BuildInteraction},
             Case{states.Working(), types.Water(), false, CommandType::BuildInteraction},
             Case{states.Working(), types.Research(), false, CommandType::Rest},
         }) {
        EXPECT_EQ(WorkerUtil::ResolveInfoStateToCommandType(c.State, c.WorkType, c.IsClient), c.Command)
            << c.State << " " << c.WorkType;
    }
}

TEST_F(WorkerMgrTest, AWorkerCardShowsItsHeadAtItsOwnSizeInTheFrameOfItsQuality)
{
    // The head and the square frames of the rare and the common quality, each a picture of its own. A worker's
    // frame comes from the items' family, as an item cell's does.
    const auto picture = [&](int displayKey, const std::string& path, int width, int height) {
        // The sprite is registered under its path and the display key is pointed at that path, so
        // the card can go from key to path to picture.
        const Ptr<engine::Sprite> sprite = New<engine::Sprite>(New<engine::Texture2D>(width, height));
        QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[displayKey].Icon = path;
        Resources->Add(path, sprite);
        return sprite;
    };
    // Width and height differ, so swapping them would show in the size check.
    const Ptr<engine::Sprite> head = picture(1524001, "Assets/Test/Head.png", 64, 48);
    const Ptr<engine::Sprite> rare = picture(1511000461, "Assets/Test/Rare.png", 4, 4);
    const Ptr<engine::Sprite> common = picture(1511000459, "Assets/Test/Common.png", 4, 4);
    AddWorker(1, kArchitect);
    // A kind of worker that the table does not know has the common frame.
    AddWorker(2, 19329999);

    const Ref<Node> root = Node::Create("Cell");
    const Ref<UIItemComponent> cell = root->AddComponent<UIItemComponent>();
    // The cell is put together by hand with just the two images that this test looks at.
    cell->m_QualityBg = Node::Create("Frame", root)->AddComponent<QELImage>();
    cell->m_Icon = Node::Create("Icon", root)->AddComponent<QELImage>();

    cell->SetWorker(1, 1);
    EXPECT_EQ(cell->m_Icon->GetSprite(), head);
    EXPECT_TRUE(cell->m_Icon->GetNode()->GetComponent<RectTransform>()->Size() == Vector2(64, 48));
    // The head is checked right after SetWorker, while the frame is given up to a second to
    // appear.
    RunUntil([&] { return cell->m_QualityBg->GetSprite() == rare; }, 1);

    // The same cell is used again, so the rare frame of the first worker has to be replaced.
    cell->SetWorker(2, 1);
    RunUntil([&] { return cell->m_QualityBg->GetSprite() == common; }, 1);
}

TEST_F(WorkerMgrTest, SatisfactionBandsAreFoundByTheirUpperBound)
{
    // The result is 10000 minus the input, held at zero from below: 12000 would give -2000 and
    // returns 0.
    EXPECT_EQ(WorkerUtil::ToSatisfaction(0), 10000);
    EXPECT_EQ(WorkerUtil::ToSatisfaction(10000), 0);
    EXPECT_EQ(WorkerUtil::ToSatisfaction(12000), 0);
    EXPECT_EQ(WorkerUtil::GetWorkerSatisfactionCfg(3999)->Id, 1);
    // 4000 is past the first band's bound of 3999. Row 2 also has a bound above it, 10000, and
    // stands earlier in the table, but row 3 with 7499 is the nearer one. A value beyond the last
    // bound, such as 20000, gets the highest band.
    EXPECT_EQ(WorkerUtil::GetWorkerSatisfactionCfg(4000)->Id, 3);
    EXPECT_EQ(WorkerUtil::GetWorkerSatisfactionCfg(20000)->Id, 2);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
