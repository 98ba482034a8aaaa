/*
 * Tests game state for the guide's trees, waits on such tests, reports guide steps and runs a
 * child under a black screen. OnStart resets a condition, the first OnUpdate lets OnGuideStart
 * prepare it, and the result of ConditionCheck becomes Success or Failure. The blackboard tests
 * take their target and workers from the one GuideTreeBlackBoard that GuideModel holds, and read
 * it afresh on every check. The black screen node shares its state between a coroutine and the
 * tree's calls, so the coroutine checks after its wait whether its run still counts.
 */
#include "game/guide/nodes/GuideConditions.h"

#include "base/text/Format.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/loop/Time.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMapUnit.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/guide/GuideModel.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/LRationCenterMgr.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "protocol/messages/exploration.h"
#include "ui/window/WndMgr.h"

#include <stdexcept>

namespace Q7::ScriptGame::Guide {

using engine::TaskStatus;

namespace {

// Ends the building of a test whose enum number no case handles: 42 in GuideConditionList gives
// "GuideConditionList does not know the value 42". The throw therefore comes on the condition's
// first tick, not when the tree is loaded.
[[noreturn]] void Unsupported(std::string_view what, int value)
{
    throw std::out_of_range(Format("{0} does not know the value {1}", what, value));
}

// Creates the blackboard on first use, so a condition that runs before anything has filled it
// reads a default one instead of a null pointer.
const GuideTreeBlackBoard& Board()
{
    GuideModel& model = GuideModel::I();
    if (!model.BlackBoard) {
        model.BlackBoard = New<GuideTreeBlackBoard>();
    }
    return *model.BlackBoard;
}

// Looks the building up on every call, so a test follows a changed TargetId. Callers must handle a
// null result.
Ptr<City::LBuilding> TargetBuilding()
{
    return City::CityEntityMgr::I().OneLCityEntity<City::LBuilding>(Board().TargetId);
}

} // namespace

// ---- GuideCondition

void GuideCondition::OnStart()
{
    // Makes the next OnUpdate call OnGuideStart again, so a node started a second time picks up
    // its current fields.
    m_frameCount = 0;
    if (StepId != 0 && !IsNotRequest) {
        GuideModel::I().RequestGuideStepStart(StepId, BreakPoint);
    }
}

TaskStatus GuideCondition::OnUpdate()
{
    // The count rises only after OnGuideStart has returned: the test is built once per start, but
    // a throw leaves the count at 0 and the next tick would try again.
    if (m_frameCount == 0) {
        OnGuideStart();
        ++m_frameCount;
    }
    // With Invert set, a check that holds gives true != true, hence Failure. Running is never
    // returned, so waiting for a condition needs GuideWaiteConditionTrue around it.
    return ConditionCheck() != Invert ? TaskStatus::Success : TaskStatus::Failure;
}

bool GuideConditionBreakPointCheck::ConditionCheck()
{
    return GuideModel::I().CheckStepIdIsPass(CheckStepId);
}

bool GuideConditionSceneCheck::ConditionCheck()
{
    const std::string& scene = QEL::GameSceneMgr::I().CurrentScene();
    switch (CType) {
    case SceneType::City:
        return scene == "Q7_City_01";
    case SceneType::StormGame:
        return scene == "Q7_City_Storm";
    case SceneType::FishingGame:
        return scene == "Q7_FightFish_Storm" || scene == "Q7_FightFish_Sun";
    }
    // A CType outside the enum fails the check instead of throwing; with Invert set it then counts
    // as Success.
    return false;
}

void GuideConditionList::OnGuideStart()
{
    // The lambdas capture these copies and not the node, so a field changed after the first tick
    // has no effect until the node starts again.
    const int32_t key = Key;
    const int32_t number = Number;
    const std::string name = StrKey;
    const Worker::WorkerJobState job = CheckJobState;
    switch (CType) {
    case ConditionType::CanteenBubbleShown:
        m_Func = [] { return UnifyWidgetMgr::I().IsOpened(CityCanteenMgr::I().PutFoodBubbleId()); };
        return;
    case ConditionType::PlayerAssetAmount:
        m_Func = [key, number] { return PlayerAssetMgr::I().GetPlayerAssetNum(key) >= number; };
        return;
    case ConditionType::WorkerHasJobState:
        m_Func = [job] {
            Worker::WorkerMgr& workers = Worker::WorkerMgr::I();
            // One worker in the job is enough, and a worker without a job model is passed over.
            for (const int64_t id : workers.GetAllWorkerId()) {
                const Worker::WorkerJobModel* model = workers.GetWorkerJobModel(id);
                if (model != nullptr && model->JobState() == job) {
                    return true;
                }
            }
            return false;
        };
        return;
    case ConditionType::WindowOpen:
        m_Func = [name] {
            const Ptr<QEL::UI::UIWnd> window = QEL::UI::WndMgr::Get(name);
            // A window that exists but is logically hidden does not count as open.
            return window && window->IsLogicShown();
        };
        return;
    case ConditionType::DaysSurvived:
        m_Func = [number] {
            const Ptr<cspb::DistributionCenterInfo>& data = LRationCenterMgr::I().GetRationData();
            // Without ration data the answer is false, even for a Number of 0.
            return data && data->liveDay >= number;
        };
        return;
    case ConditionType::HudChapterTask:
        m_Func = [key, number] {
            const Ptr<cspb::PlayerQuest> first = ChapterTask::ChapterTaskMgr::I().GetFirstTask();
            // Only the first task is looked at, and its state must equal Number exactly; a later
            // state does not count.
            return first && first->cfgID == key && static_cast<int32_t>(first->state) == number;
        };
        return;
    }
    Unsupported("GuideConditionList", static_cast<int>(CType));
}

void GuideBlackBoardConditionList::OnGuideStart()
{
    // Number and BuildState are fixed here, while the lambdas read the blackboard when they run,
    // so a target that changes during a wait is followed.
    const int32_t number = Number;
    const City::CityEntityState state = BuildState;
    switch (CType) {
    case ConditionType::WorkerAtInteraction:
        m_Func = [] {
            const GuideTreeBlackBoard& board = Board();
            // The empty test has to come first, as front() on an empty list is undefined. Only the
            // first worker in the list is looked up, and index 0 already counts as being there.
            return !board.WorkerIdList.empty() &&
                   BuildWorkerInteractionMgr::I().GetWorkerIndex(board.TargetId, board.WorkerIdList.front()) >= 0;
        };
        return;
    case ConditionType::AllottedWorkers:
        m_Func = [number] {
            // The count is compared unsigned, where -1 would turn into a huge number that is never
            // reached. Clamped to 0, a negative Number holds for any count.
            return LUnitAllotMgr::I().GetAllotNum(Board().TargetId) >= static_cast<size_t>(std::max(number, 0));
        };
        return;
    case ConditionType::WorkerCount:
        // Here the size is made signed instead, which lets a negative Number compare correctly
        // without a clamp.
        m_Func = [number] { return static_cast<int64_t>(Board().WorkerIdList.size()) >= number; };
        return;
    case ConditionType::BuildingState:
        m_Func = [state] {
            const Ptr<City::LBuilding> building = TargetBuilding();
            return building && building->GetCurrentState() == state;
        };
        return;
    case ConditionType::BuildingLevel:
        m_Func = [number] {
            const Ptr<City::LBuilding> building = TargetBuilding();
            return building && building->Level() >= number;
        };
        return;
    case ConditionType::ChapterTaskState:
        m_Func = [number] {
            const Ptr<cspb::PlayerQuest> task =
                ChapterTask::ChapterTaskMgr::I().GetTaskById(static_cast<int32_t>(Board().TargetId));
            // A task that is not found counts as state 0, so a Number of 0 holds for it and a
            // Number of 2 does not.
            return (task ? static_cast<int32_t>(task->state) : 0) == number;
        };
        return;
    case ConditionType::StoryOption:
        // The blackboard holds a story's id, which is that of the story's first plot.
        m_Func = [number] {
            const Choice::ChoiceMgr& stories = Choice::ChoiceMgr::I();
            return stories.CurrStoryOptionId() == number && stories.CurrStoryCfgId() == Board().TargetId;
        };
        return;
    case ConditionType::ExplorePointState:
        m_Func = [number] {
            const Ptr<Exploration::ExplorationMapUnit> point =
                Exploration::ExplorationMapMgr::I().GetExplorationMapUnitByUnitId(Board().TargetId);
            // A point without a team fails for every Number, even for the -1 that stands for a
            // locked team below.
            if (!point || point->CurrTeamIndex() < 1) {
                return false;
            }
            const Exploration::ExplorationMgr& teams = Exploration::ExplorationMgr::I();
            const int team = point->CurrTeamIndex();
            // The unlock test guards the lookup: at() is reached only for an unlocked team, and a
            // locked one reads as -1.
            const int32_t state = teams.IsTeamUnlocked(team) ? teams.GetAllExplorationTeamDict().at(team)->state : -1;
            return state == number;
        };
        return;
    // This value has no test over the blackboard and goes on to the throw below, like an unknown
    // number.
    case ConditionType::HudChapterTask:
        break;
    }
    Unsupported("GuideBlackBoardConditionList", static_cast<int>(CType));
}

// ---- GuideWaiteConditionTrue

void GuideWaiteConditionTrue::OnAwake()
{
    // Checked once here, since the other methods use ConditionalTask without a test. The nested
    // node gets its calls from this node, which passes on awake, start, update and end.
    if (!ConditionalTask) {
        throw std::invalid_argument("GuideWaiteConditionTrue has no condition to wait for");
    }
    ConditionalTask->OnAwake();
}

void GuideWaiteConditionTrue::OnStart()
{
    startTime = engine::Time::ScaledTime();
    // Started once for the whole wait, so a nested GuideCondition reports its step and builds its
    // test once, however many ticks follow.
    ConditionalTask->OnStart();
}

TaskStatus GuideWaiteConditionTrue::OnUpdate()
{
    const TaskStatus status = ConditionalTask->OnUpdate();
    // This Invert comes on top of the nested condition's own, so setting both cancels out. A
    // nested Running matches neither way and keeps the wait going.
    if (status == (Invert ? TaskStatus::Failure : TaskStatus::Success)) {
        return TaskStatus::Success;
    }
    // Tested after the condition, so one that holds on the very tick the time runs out still
    // succeeds. With the default of 20, a wait begun at 100 fails on the first tick at 120 or
    // later.
    if (engine::Time::ScaledTime() - startTime >= maxWaitDuration) {
        return TaskStatus::Failure;
    }
    return TaskStatus::Running;
}

void GuideWaiteConditionTrue::OnEnd()
{
    ConditionalTask->OnEnd();
}

// ---- GuideDecorator

void GuideDecorator::OnStart()
{
    frameCount = 0;
    GuideModel::I().RequestGuideStepStart(StepId, BreakPoint);
}

// An index of -1 names no child to run. OnStart clears the count, so a repeated run begins with
// such a tick again.
int GuideDecorator::CurrentChildIndex()
{
    // The first tick only reports; the child starts at the next.
    return frameCount++ == 0 ? -1 : 0;
}

// ---- GuideActionBlackScreen

void GuideActionBlackScreen::OnStart()
{
    // Both fields are reset before FadeIn, which would otherwise see m_FadingOut from the last
    // run, or have its Running overwritten if it finished at once.
    m_State = TaskStatus::Inactive;
    m_FadingOut = false;
    FadeIn();
}

engine::Task<> GuideActionBlackScreen::FadeIn()
{
    const Ref<GuideActionBlackScreen> self(this);
    // Numbers this run, so that a coroutine left over from an earlier start can tell that it is
    // outdated.
    const int64_t run = ++m_Run;
    const engine::Task<> entering = BlackScreenMgr::I().Enter(BSStyle::Image, nullptr, 0.5f);
    // Read before the wait and kept in a local: a later entry cannot change it, and it is still
    // there if the node is gone.
    const int64_t entry = BlackScreenMgr::I().Entries();
    m_Entry = entry;
    co_await entering;
    // The order matters: m_Run and m_FadingOut belong to the node and may be read only once self
    // is known to be alive. The run number catches a stop followed by a new start, which has
    // already cleared m_FadingOut.
    if (!self || run != m_Run || m_FadingOut) {
        // Stopped while the screen went black: it must not stay black.
        ExitScreen(entry);
        co_return;
    }
    m_State = TaskStatus::Running;
}

int GuideActionBlackScreen::CurrentChildIndex()
{
    return m_State == TaskStatus::Inactive ? -1 : 0;
}

bool GuideActionBlackScreen::CanExecute()
{
    // Once Decorate has stored Success or Failure this turns false, so a finished child is not run
    // again.
    return m_State == TaskStatus::Inactive || m_State == TaskStatus::Running;
}

TaskStatus GuideActionBlackScreen::Decorate(TaskStatus status)
{
    if (status == TaskStatus::Success || status == TaskStatus::Failure) {
        // The fade begins as soon as the child has ended. It sets m_FadingOut, so the OnEnd that
        // follows does not leave the screen a second time.
        FadeOut();
        m_State = status;
        return status;
    }
    return m_State;
}

void GuideActionBlackScreen::OnEnd()
{
    // Reached with the flag unset when the node stops before its child has ended. If the screen is
    // already black it is left now; if it is still fading in, the flag makes FadeIn leave it after
    // its wait.
    if (!m_FadingOut) {
        const bool black = m_State == TaskStatus::Running;
        m_FadingOut = true;
        if (black) {
            ExitScreen(m_Entry);
        }
    }
}

void GuideActionBlackScreen::FadeOut()
{
    if (!m_FadingOut) {
        m_FadingOut = true;
        ExitScreen(m_Entry);
    }
}

void GuideActionBlackScreen::ExitScreen(int64_t entry)
{
    BlackScreenMgr& black = BlackScreenMgr::I();
    // Entries() moves on with a newer entry: if this node holds 4 and the manager is at 5, the
    // screen belongs to someone else and stays black.
    if (black.Entries() == entry) {
        black.Exit(0.5f);
    }
}

} // namespace Q7::ScriptGame::Guide
