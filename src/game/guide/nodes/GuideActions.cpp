/*
 * Carries out the steps of the guide tree, from dialogs, bubbles and the pointing finger to camera
 * moves, sound and timelines. GuideAction::OnUpdate drives them: the first tick calls
 * OnGuideStart, later ticks call OnGuideUpdate, whose status ends the step or keeps it running.
 * Steps hand data on through the blackboard that GuideModel holds, so a step that sets TargetId,
 * TargetPos or WorkerIdList has to come before one that reads it. Steps that open a window poll it
 * by name to learn when the player is done, and those that hold a camera mode, a widget or a
 * subscription give it back in OnEnd.
 */
#include "game/guide/nodes/GuideActions.h"
#include "game/storm/StormGameEntityModule.h"

#include "base/text/Format.h"
#include "config/tables/city.h"
#include "core/audio/GameAudio.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/vibration/VibrationManager.h"
#include "engine/host/Screen.h"
#include "engine/tasks/Task.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMapUnit.h"
#include "game/guide/GuideModel.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuideSystem.h"
#include "game/guide/UIFloatDialog.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/guide/screen/UIBlackScreenChapter.h"
#include "game/guide/screen/UIBlackScreenText.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/guide/timeline/GuideTimelineMgr.h"
#include "game/hud/tips/ResFloatTipsMgr.h"
#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/CityCanteenMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerModule.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "protocol/messages/common.h"
#include "script/camera/CameraMgr.h"
#include "ui/window/WndMgr.h"
#include "ui/window/WndRegistry.h"

#include <stdexcept>

namespace Q7::ScriptGame::Guide {

using engine::TaskStatus;
using QEL::UI::WndMgr;

namespace {

// Step data can hold an enum value that no case handles; throwing names the step and the number
// instead of letting the guide run on with nothing done. A value 9 in GuideClear gives "GuideClear
// does not know the value 9".
[[noreturn]] void Unsupported(std::string_view what, int value)
{
    throw std::out_of_range(Format("{0} does not know the value {1}", what, value));
}

// With several entities of the type, the one that the manager lists first is taken, so the result
// is definite only for types that the city holds once. Null when there is none.
Ptr<City::LCityEntity> FirstEntityOfType(int32_t unitType)
{
    const std::vector<Ptr<City::LCityEntity>> entities = City::CityEntityMgr::I().AllLCityEntity(unitType);
    return entities.empty() ? nullptr : entities.front();
}

namespace GuideBubbles {

// The two records belong together: the list is what CloseAll walks, and the map tells it which
// worker a bubble hangs on. A bubble that is put in the list alone is closed as a plain widget.
void Remember(GuideTreeBlackBoard& board, int64_t worker, int64_t bubble)
{
    board.GuideBubbleIdList.push_back(bubble);
    board.WorkerOfBubble[bubble] = worker;
}

/// A worker's bubble goes back through the worker's own list, which would otherwise keep it as the one it shows.
void CloseAll(GuideTreeBlackBoard& board)
{
    for (const int64_t bubble : board.GuideBubbleIdList) {
        // Arrow bubbles are listed without a worker and take the other branch.
        if (const auto worker = board.WorkerOfBubble.find(bubble); worker != board.WorkerOfBubble.end()) {
            Worker::WorkerBubbleMgr::I().CloseWorkerBubble(worker->second, bubble);
        } else {
            UnifyWidgetMgr::I().Close(bubble);
        }
    }
    board.WorkerOfBubble.clear();
}

} // namespace GuideBubbles

// Stricter than IsWindowOpen: a window that is still loading does not count. The trace waits on
// this one for its target, because the finger needs an element that is already there to point at.
bool IsWindowShown(const std::string& name)
{
    const Ptr<QEL::UI::UIWnd> window = WndMgr::Get(name);
    return window && window->IsLogicShown();
}

/// Whether the window is shown, or still on its way there while its template loads, which a busy machine can make last
/// many frames: a step that lasts while its window is open must not end before the player has seen the window.
bool IsWindowOpen(const std::string& name)
{
    const Ptr<QEL::UI::UIWnd> window = WndMgr::Get(name);
    return window && (window->IsLoading() || window->IsLogicShown());
}

/// Whether the window is a pop-up that is no longer shown: one that the player opened and that closed, where the HUD
/// and the like come back by themselves with the city.
bool IsClosedPopUp(const std::string& name)
{
    // A window that does not exist counts as closed too. One of another type than PopUp never does
    // while it exists, even when it is hidden.
    const Ptr<QEL::UI::UIWnd> window = WndMgr::Get(name);
    return !window || (window->GetWndType() == QEL::UI::WndType::PopUp && !window->IsLogicShown());
}

/// The mode that the camera rests in once its present one is over. A focus is a move, not a place to rest: one that
/// is still under way, as when a window has just let the camera go, was heading back to the city's own camera, and
/// started again without its target it would hold the camera where the player can neither pan nor zoom.
CameraModeType RestingMode(CameraModeType mode)
{
    // FocusOn and Follow give CityMap; another mode, CityMap included, comes back unchanged.
    return mode == CameraModeType::FocusOn || mode == CameraModeType::Follow ? CameraModeType::CityMap : mode;
}

} // namespace

// ---- GuideAction

void GuideAction::OnStart()
{
    // A node can run more than once, as when the guide replays its segment, so the count starts at
    // zero again; otherwise OnUpdate would skip OnGuideStart on the second run.
    frameCount = 0;
    GuideModel::I().RequestGuideStepStart(StepId, BreakPoint);
}

TaskStatus GuideAction::OnUpdate()
{
    // Tick one finds 0, runs OnGuideStart and returns Running; tick two finds 1 and is the first
    // to reach OnGuideUpdate. OnGuideStart returns nothing, so a step that fails there has to keep
    // that in a member and report it from OnGuideUpdate.
    if (frameCount == 0) {
        OnGuideStart();
        ++frameCount;
        return TaskStatus::Running;
    }
    ++frameCount;
    return OnGuideUpdate();
}

GuideTreeBlackBoard& GuideAction::BlackBoard()
{
    // Created on first use and shared by the steps through GuideModel, so what one step writes is
    // there for the next. The reference holds only as long as the model keeps this same board;
    // fetch it again rather than storing it.
    GuideModel& model = GuideModel::I();
    if (!model.BlackBoard) {
        model.BlackBoard = New<GuideTreeBlackBoard>();
    }
    return *model.BlackBoard;
}

// ---- Blackboard setters

void GuideSetBlackBoardEntityId::OnGuideStart()
{
    // Only the lookup is chosen here; it runs a tick later in OnGuideUpdate, against the state of
    // that moment. The lambdas capture a copy of the id and not the node. Each answers 0 for "not
    // found".
    const int32_t cfgId = MainCfgId;
    switch (GameEntityType) {
    case ObjectType::CityBuilding:
        m_GetGameEntityFunc = [cfgId] {
            const Ptr<City::LCityEntity> building = City::CityEntityMgr::I().OneLCityBuilding(cfgId);
            return building ? building->ID() : 0;
        };
        return;
    case ObjectType::CityEntity:
        m_GetGameEntityFunc = [cfgId] {
            const Ptr<City::LCityEntity> entity = FirstEntityOfType(cfgId);
            return entity ? entity->ID() : 0;
        };
        return;
    // The id stored for a task is its configuration id, where the building and entity cases store
    // the id of the entity itself. Steps that read TargetId must know which kind was put there.
    case ObjectType::ChapterTask:
        m_GetGameEntityFunc = [cfgId]() -> int64_t {
            const Ptr<cspb::PlayerQuest> task = ChapterTask::ChapterTaskMgr::I().GetTaskById(cfgId);
            return task ? task->cfgID : 0;
        };
        return;
    case ObjectType::StoryEvent:
        m_GetGameEntityFunc = [cfgId] { return Choice::ChoiceMgr::I().GetStoryByCfgId(cfgId); };
        return;
    case ObjectType::ExplorePoint:
        m_GetGameEntityFunc = [cfgId]() -> int64_t {
            const Ptr<Exploration::ExplorationMapUnit> point =
                Exploration::ExplorationMapMgr::I().GetExplorationMapUnitByUnitCfgId(cfgId);
            return point ? point->UnitID() : 0;
        };
        return;
    }
    Unsupported("GuideSetBlackBoardEntityId", static_cast<int>(GameEntityType));
}

TaskStatus GuideSetBlackBoardEntityId::OnGuideUpdate()
{
    // On failure TargetId is left as it was, so an earlier target stays on the board.
    const int64_t id = m_GetGameEntityFunc ? m_GetGameEntityFunc() : 0;
    if (id == 0) {
        return TaskStatus::Failure;
    }
    BlackBoard().TargetId = id;
    return TaskStatus::Success;
}

TaskStatus GuideSetBlackBoardTargetPos::OnGuideUpdate()
{
    GuideTreeBlackBoard& board = BlackBoard();
    // Each case writes TargetPos only once it has a position; a failed step leaves the former one.
    // EntityPos relies on a TargetId and WorkerPos on a worker list that earlier steps have set.
    switch (MActionType) {
    case ActionType::CanteenPos:
        // Raised by 2.5 along Up, so that what is shown at TargetPos appears above the canteen's
        // own position.
        board.TargetPos = CityCanteenMgr::I().GetCanteenPos() + base::Vector3::Up * 2.5f;
        return TaskStatus::Success;
    case ActionType::EntityPos:
        if (!City::CityEntityMgr::I().OneLCityEntity(board.TargetId)) {
            return TaskStatus::Failure;
        }
        board.TargetPos = Worker::BuildMgrExtend::I().GetEntityPos(board.TargetId);
        return TaskStatus::Success;
    case ActionType::WorkerPos: {
        // Only the first worker of the list counts. An empty list asks for worker 0, and a missing
        // model fails the step.
        const int64_t worker = board.WorkerIdList.empty() ? 0 : board.WorkerIdList.front();
        const Worker::WorkerActionModel* model = Worker::WorkerMgr::I().GetWorkerActionModel(worker);
        if (model == nullptr) {
            return TaskStatus::Failure;
        }
        board.TargetPos = model->Pos;
        return TaskStatus::Success;
    }
    }
    return TaskStatus::Failure;
}

TaskStatus GuideSetBlackBoardWorkerList::OnGuideUpdate()
{
    // The filter can answer with a list, with one worker written into single, or with both; 0 in
    // single means none. Both have to be looked at before the step may fail.
    int64_t single = 0;
    const std::vector<int64_t> ids = Worker::WorkerMgr::I().WorkerFilter(
        WorkerFilter, single, WorkerJobState, WorkerEnvState, WorkerActionState, WorkerLifeState);
    if (ids.empty() && single == 0) {
        return TaskStatus::Failure;
    }
    std::vector<int64_t>& list = BlackBoard().WorkerIdList;
    // Reached only when something was found, so a failed filter does not empty the list. With [5]
    // on the board, ids [7, 8] and single 9, the result is [7, 8, 9], or [5, 7, 8, 9] with IsAdd.
    // Duplicates are not removed.
    if (!IsAdd) {
        list.clear();
    }
    list.insert(list.end(), ids.begin(), ids.end());
    if (single != 0) {
        list.push_back(single);
    }
    return TaskStatus::Success;
}

// ---- Dialogs

void GuideActionDialog::OnAwake()
{
    m_Para = New<UIDialog::Para>();
}

void GuideActionDialog::OnGuideStart()
{
    // Covers a start without OnAwake before it. The same para object serves later runs, with the
    // group id set afresh each time.
    if (!m_Para) {
        m_Para = New<UIDialog::Para>();
    }
    m_Para->GroupId = DialogCfgGroupId;
    WndMgr::Show<UIDialog>(m_Para);
}

TaskStatus GuideActionDialog::OnGuideUpdate()
{
    // The window is followed by its class name, not by this step's para, so a dialog that
    // something else has open under that name keeps the step running as well.
    return IsWindowOpen(QEL::UI::WndClass::Of<UIDialog>().Name) ? TaskStatus::Running : TaskStatus::Success;
}

void GuideActionFloatDialog::OnGuideStart()
{
    UIFloatDialog::StartByDialogGroup(DialogCfgGroupId, Offset, CloseAutoNext);
}

TaskStatus GuideActionFloatDialog::OnGuideUpdate()
{
    // The dialog has been started by now and stays open: with this flag the guide goes on to the
    // next step while the player still reads.
    if (SkipDialogNode) {
        return TaskStatus::Success;
    }
    return IsWindowOpen(QEL::UI::WndClass::Of<UIFloatDialog>().Name) ? TaskStatus::Running : TaskStatus::Success;
}

TaskStatus GuideActionFloatMsg::OnGuideUpdate()
{
    ResFloatTipsMgr::I().ShowResFloatTipsByWorldPos(BlackBoard().TargetPos, QEL::LocalizationMgr::Get(I18N),
                                                    IconDisplayKey, FloatTipsStyle);
    return TaskStatus::Success;
}

// ---- Bubbles

TaskStatus GuideActionBubble::OnGuideUpdate()
{
    GuideTreeBlackBoard& board = BlackBoard();
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    switch (MBubbleType) {
    case BubbleType::CloseAll:
        GuideBubbles::CloseAll(board);
        return TaskStatus::Success;
    case BubbleType::Progress: {
        auto para = New<UnifyProgressBubbleAutoIncrement::Para>();
        para->MaxTime = MaxTime;
        // This id is kept in the node and not on the board, so CloseAll does not reach it; OnEnd
        // closes it.
        m_BubbleId = widgets.Open<UnifyProgressBubbleAutoIncrement>(board.TargetPos, "", para, WidgetCategory::City);
        return TaskStatus::Success;
    }
    case BubbleType::Arrow:
        // Goes into the list without a worker, since it hangs on a place in the city; CloseAll
        // then closes it through UnifyWidgetMgr.
        board.GuideBubbleIdList.push_back(widgets.Open<UnifyIconBubble>(
            board.TargetPos, std::string(WidgetRgsConf::StyleArrowEffect), nullptr, WidgetCategory::City));
        return TaskStatus::Success;
    case BubbleType::WorkerSpeech: {
        if (board.WorkerIdList.empty()) {
            return TaskStatus::Failure;
        }
        const std::string text = QEL::LocalizationMgr::Get(I18n);
        // Each worker gets a para and a bubble of its own, and Remember ties the two ids together
        // so that CloseAll can later go through WorkerBubbleMgr.
        for (const int64_t worker : board.WorkerIdList) {
            auto para = New<UnifyTxtBubble::Para>();
            para->Txt = text;
            GuideBubbles::Remember(board, worker,
                                   Worker::WorkerBubbleMgr::I().OpenWorkerBubble<UnifyTxtBubble>(
                                       worker, m_WorkerBubblePriority, "", para));
        }
        return TaskStatus::Success;
    }
    case BubbleType::WorkerIcon: {
        if (board.WorkerIdList.empty()) {
            return TaskStatus::Failure;
        }
        for (const int64_t worker : board.WorkerIdList) {
            auto para = New<UnifyIconBubble::Para>();
            para->Icon = IconDisplayKey;
            GuideBubbles::Remember(board, worker,
                                   Worker::WorkerBubbleMgr::I().OpenWorkerBubble<UnifyIconBubble>(
                                       worker, m_WorkerBubblePriority, std::string(WidgetRgsConf::StyleWorker), para));
        }
        return TaskStatus::Success;
    }
    }
    return TaskStatus::Failure;
}

void GuideActionBubble::OnEnd()
{
    // 0 means that this node holds no bubble. Setting it back keeps a further OnEnd from closing
    // the same id again.
    if (m_BubbleId != 0) {
        UnifyWidgetMgr::I().Close(m_BubbleId);
        m_BubbleId = 0;
    }
}

// ---- Trace

void GuideActionTraceUI::OnAwake()
{
    // The flags and the trace's own name are fixed here once; the target's window and paths are
    // copied at each start instead.
    m_Para = New<UIGuideTrace::Para>();
    m_Para->CloseFinger = CloseFinger;
    m_Para->IsWeak = Weak;
    m_Para->ContinueClick = ContinueClick;
    m_Para->CloseMask = CloseMask;
    m_Para->MyUIName = MyUIName;
}

void GuideActionTraceUI::OnGuideStart()
{
    if (!m_Para) {
        OnAwake();
    }
    m_Para->TargetUIName = TargetUIName;
    m_Para->ElementShowPath = ElementShowPath;
    m_Para->ElementClickPath = ElementClickPath;
    m_WaiteUIActive = false;
    m_State = TaskStatus::Running;
    // A building that was just put down for placing, or whose stage changed, opens its menu once its model has come;
    // a step that looked for the menu before would fail and end the guide without its finger.
    m_WaiteTargetLoaded = IsTargetLoading();
    if (!m_WaiteTargetLoaded) {
        ResolveTarget();
    }
}

Ptr<City::LCityEntity> GuideActionTraceUI::TargetEntity() const
{
    City::CityEntityMgr& entities = City::CityEntityMgr::I();
    switch (MyTraceType) {
    // Buildings are found by UnitCfgId. For other unit types UnitCfgId plays no part and the first
    // entity of the type is taken.
    case TraceType::Entity:
        return CityUnitType == XCfg::CityUnitType::I().Building() ? entities.OneLCityBuilding(UnitCfgId)
                                                                  : FirstEntityOfType(CityUnitType);
    case TraceType::BlackBoardEntityId:
        return entities.OneLCityEntity(BlackBoard().TargetId);
    default:
        return nullptr;
    }
}

bool GuideActionTraceUI::IsTargetLoading() const
{
    const Ptr<City::LCityEntity> entity = TargetEntity();
    // A missing entity, or one without a render entity, counts as not loading. The step then goes
    // straight to ResolveTarget instead of waiting for a model that may never come.
    const Ref<City::RCityEntity> render = entity ? City::CityEntityMgr::I().OneRCityEntity(entity->ID()) : nullptr;
    return render && render->IsLoading();
}

// Works in three passes: the trace type sets the category for windows and bubbles, an entity
// target then sets it anew, and the last switch checks that the target is there. For an entity
// with id 42 and EntityBubble, the category becomes Bubble, UnitId 42 and BubbleId its current
// bubble; if that is not opened, m_State becomes Failure and no trace is shown.
void GuideActionTraceUI::ResolveTarget()
{
    using Category = UIGuideTraceLogic::TraceCategory;
    City::CityEntityMgr& entities = City::CityEntityMgr::I();
    switch (MyTraceType) {
    case TraceType::UI:
        m_Para->TraceCategory = Category::UI;
        break;
    case TraceType::Entity:
    case TraceType::BlackBoardEntityId:
        break;
    case TraceType::CanteenBubble:
        m_Para->TraceCategory = Category::Bubble;
        m_Para->BubbleId = CityCanteenMgr::I().PutFoodBubbleId();
        break;
    case TraceType::CookBubble:
        m_Para->TraceCategory = Category::Bubble;
        m_Para->BubbleId = CityCanteenMgr::I().CookBubbleId();
        break;
    case TraceType::StormCenterRepairBubble:
        m_Para->TraceCategory = Category::Bubble;
        if (const Ptr<City::LCityEntity> hall =
                entities.OneLCityEntity(StormGame::StormGameEntityModule::I().StormCityHallId)) {
            m_Para->BubbleId = hall->BubbleId();
        }
        break;
    default:
        Unsupported("GuideActionTraceUI", static_cast<int>(MyTraceType));
    }
    if (const Ptr<City::LCityEntity> entity = TargetEntity()) {
        m_Para->TraceCategory = Category::Bubble;
        m_Para->UnitId = entity->ID();
        switch (MyTraceEntityFuncType) {
        case TraceEntityType::EntityClover: {
            const Ref<City::RCityEntity> building = entities.OneRCityBuilding(UnitCfgId);
            const Ref<City::BuildingCloverComponent> clover =
                building ? building->GetComponent<City::BuildingCloverComponent>() : nullptr;
            // Without a clover the id is 0, and it goes through the same IsOpened check below as a
            // real one.
            m_Para->BubbleId = clover ? clover->GetCloverWidgetId() : 0;
            break;
        }
        case TraceEntityType::EntityBubble:
            // A building's current bubble is tracked by BuildBubbleMgr; other entities carry the
            // id themselves.
            m_Para->BubbleId = entity->UnitType() == XCfg::CityUnitType::I().Building()
                                   ? Worker::BuildBubbleMgr::I().GetBuildCurBubbleId(entity->ID())
                                   : entity->BubbleId();
            break;
        case TraceEntityType::None:
            m_Para->TraceCategory = Category::Unit;
            break;
        }
    }

    switch (m_Para->TraceCategory) {
    case Category::Unit:
        if (!entities.OneLCityEntity(m_Para->UnitId)) {
            m_State = TaskStatus::Failure;
        }
        break;
    case Category::Bubble:
        if (!UnifyWidgetMgr::I().IsOpened(m_Para->BubbleId)) {
            m_State = TaskStatus::Failure;
        }
        break;
    case Category::UI: {
        const Ptr<QEL::UI::UIWnd> target = WndMgr::Get(TargetUIName);
        if (!target) {
            m_State = TaskStatus::Failure;
        } else if (!target->IsLogicShown()) {
            // A target window that exists but is not shown yet is no failure: OnGuideUpdate holds
            // the trace back until it is. A window that WndMgr does not know fails the step.
            m_WaiteUIActive = true;
        }
        break;
    }
    }
    if (!m_WaiteUIActive && m_State != TaskStatus::Failure) {
        ShowTrace();
    }
}

void GuideActionTraceUI::ShowTrace() const
{
    WndMgr::Show<UIGuideTrace>(MyUIName, m_Para);
}

TaskStatus GuideActionTraceUI::OnGuideUpdate()
{
    // The order of the checks matters. While the target loads or is hidden, the trace window has
    // not been asked for, so testing it first would find it closed and end the step as a success.
    if (m_WaiteTargetLoaded) {
        if (IsTargetLoading()) {
            return TaskStatus::Running;
        }
        m_WaiteTargetLoaded = false;
        ResolveTarget();
        return m_State == TaskStatus::Failure ? m_State : TaskStatus::Running;
    }
    if (m_State == TaskStatus::Failure) {
        return m_State;
    }
    if (m_WaiteUIActive) {
        if (IsWindowShown(TargetUIName)) {
            m_WaiteUIActive = false;
            ShowTrace();
        }
        return TaskStatus::Running;
    }
    // The trace window closing is what ends the step well. IsWindowOpen counts loading too, so the
    // ticks right after ShowTrace do not pass for a finished press.
    if (!IsWindowOpen(MyUIName)) {
        return TaskStatus::Success;
    }
    if (m_Para->TraceCategory == UIGuideTraceLogic::TraceCategory::UI && IsClosedPopUp(TargetUIName)) {
        // The menu that the finger points into has closed under it, with the city for another scene or under another
        // window: nothing opens it again but what the guide pointed at before, so the guide plays its segment again.
        if (const Ptr<GuideSystem> guide = GuideModule::I().System()) {
            guide->ReplayFromTheStart();
        }
    }
    return TaskStatus::Running;
}

void GuideActionTraceUI::OnEnd()
{
    // Also runs when the step is ended from outside with the finger still up, so the trace does
    // not outlive its step.
    if (WndMgr::Get(MyUIName)) {
        WndMgr::Hide(MyUIName);
    }
}

// ---- Black subtitle

void GuideActionBlackSubtitle::OnGuideStart()
{
    m_State = TaskStatus::Running;
    Play();
}

engine::Task<> GuideActionBlackSubtitle::Play()
{
    // The node can go away while the coroutine waits, so after a wait its members are touched only
    // if this reference still holds. The black screen belongs to BlackScreenMgr and is faded out
    // either way.
    const Ref<GuideActionBlackSubtitle> self(this);
    Ptr<QEL::UI::UIData> data;
    if (MActionType == ActionType::Chapter) {
        if (!m_ChapterUIPara) {
            auto chapter = New<UIBlackScreenChapterData>();
            chapter->ChapterIndex = ChapterGroupCfgId;
            m_ChapterUIPara = chapter;
        }
        data = m_ChapterUIPara;
    } else {
        if (!m_TxtUIPara) {
            auto text = New<UIBlackScreenTextData>();
            text->TextKey = BlackSubtitleTextKey;
            m_TxtUIPara = text;
        }
        data = m_TxtUIPara;
    }
    BlackScreenMgr& black = BlackScreenMgr::I();
    int64_t entry = 0;
    try {
        // The action's number is passed on as the style, so the values of ActionType and BSStyle
        // have to stay in step.
        const engine::Task<> entering = black.Enter(static_cast<BSStyle>(MActionType), data, 0.5f);
        // Taken after Enter is called and before waiting on it, so that it marks this screen's
        // entry. A different count after a wait means that another screen has entered since.
        entry = black.Entries();
        co_await entering;
        // A newer screen that took over from this one is left to whoever put it up.
        if (black.Entries() == entry) {
            co_await black.Playing();
        }
        if (black.Entries() == entry) {
            co_await black.Exit(0.5f);
        }
        if (self) {
            m_State = TaskStatus::Success;
        }
    } catch (...) {
        // A failed subtitle must neither hang the guide nor leave the screen black.
        QEL::D::Exception("the guide's black subtitle");
        if (self) {
            m_State = TaskStatus::Failure;
        }
        if (black.CurrentWindow() && black.Entries() == entry) {
            black.Exit(0);
        }
    }
}

// ---- Windows

void GuideActionList::OnGuideStart()
{
    switch (Type) {
    case ActionType::OpenUI:
        // As the designers' data has it: the value named OpenUI hides the window, CloseUI shows it.
        WndMgr::Hide(StrKey);
        return;
    case ActionType::CloseUI:
        WndMgr::Show(StrKey);
        return;
    case ActionType::StoryChoice:
        // TargetId has to be a story's id here, as GuideSetBlackBoardEntityId stores it for
        // StoryEvent.
        Choice::ChoiceMgr::I().OpenStory(BlackBoard().TargetId);
        return;
    }
    Unsupported("GuideActionList", static_cast<int>(Type));
}

// ---- Workers

TaskStatus GuideActionSystemActivity::OnGuideUpdate()
{
    // For another system nothing is switched, and the step still succeeds.
    if (WorkerSystem == Worker::SystemType::DialogBubbleSystem) {
        Worker::WorkerModule::I().DialogBubbleSystemActive(Active);
    }
    return TaskStatus::Success;
}

TaskStatus GuideActionWorkerJob::OnGuideUpdate()
{
    const GuideTreeBlackBoard& board = BlackBoard();
    if (board.WorkerIdList.empty()) {
        return TaskStatus::Failure;
    }
    // All listed workers get the same command on the same TargetId, issued as if the player had
    // given it.
    for (const int64_t worker : board.WorkerIdList) {
        Worker::WorkerJobCommandMgr::I().CommandExecute(CommandType, worker, board.TargetId,
                                                        Worker::CommandSource::Player);
    }
    return TaskStatus::Success;
}

TaskStatus GuideActionTakeOverWorker::OnGuideUpdate()
{
    Worker::WorkerMgr& workers = Worker::WorkerMgr::I();
    // Goes over all workers, not over the blackboard's list, so it needs no filter step before it.
    for (const int64_t id : workers.GetAllWorkerId()) {
        if (IsFreeWorker) {
            workers.FreeWorker(id);
        } else {
            workers.TakeOverWorker(id);
        }
    }
    return TaskStatus::Success;
}

// ---- Sound, camera and the rest

void GuideAudio::OnGuideStart()
{
    const std::string name = EventName.Value();
    // Without an event name nothing is played or stopped, and the step still succeeds through the
    // base's default result.
    if (name.empty()) {
        return;
    }
    if (IsPlayAudio.Value()) {
        QEL::GameAudio::PlayEvent(name, BindObject.Value());
    } else {
        QEL::GameAudio::StopEvent(name, BindObject.Value());
    }
}

void GuideCameraAction::OnGuideStart()
{
    if (m_ActionType != ActionType::DefaultViewEntrance) {
        Unsupported("GuideCameraAction", static_cast<int>(m_ActionType));
    }
    CameraMgr::I().SwitchStartFocusOnSceneDefault(true);
}

void GuideClear::OnGuideStart()
{
    if (CType != ClearType::ClearGuideTimeLine) {
        Unsupported("GuideClear", static_cast<int>(CType));
    }
    GuideTimelineMgr::I().DestroyTimeLine();
}

void GuideDeviceVibration::OnGuideStart()
{
    if (VibrationScheme) {
        QEL::VibrationManager::PlayScheme(VibrationScheme);
    }
}

void GuideFocusToEntity::OnGuideStart()
{
    // The three members are reset because the node can run again. m_FocusStarted left false is how
    // a missing entity reaches OnGuideUpdate, which then fails the step.
    m_FocusCompleted = false;
    m_FocusStarted = false;
    m_FocusEntity = BlackBoard().TargetId;
    const Ptr<City::LCityEntity> entity = City::CityEntityMgr::I().OneLCityEntity(m_FocusEntity);
    if (!entity) {
        QEL::D::Error("聚焦实体对象失败, ID [{0}]", m_FocusEntity);
        m_FocusEntity = 0;
        return;
    }
    CameraMgr& camera = CameraMgr::I();
    // Has to be read before the focus begins, since the switch below changes the current mode.
    m_LastCameraModeType = RestingMode(camera.CurrentModeType());
    m_FocusStarted = true;
    if (!camera.IsCameraValid()) {
        // Off the city the camera has no scene to move over, and the focus moves nothing: the guide goes on.
        m_FocusCompleted = true;
        return;
    }
    camera.SwitchStartFocusOnByPosWithScreen(entity->PlaceInfo.CenterPosition(),
                                             static_cast<float>(engine::Screen::Height()), -1, -1);
    camera.OnFinishedAction({this, [this] { m_FocusCompleted = true; }});
}

TaskStatus GuideFocusToEntity::OnGuideUpdate()
{
    if (!m_FocusStarted) {
        return TaskStatus::Failure;
    }
    if (!m_FocusCompleted) {
        return TaskStatus::Running;
    }
    if (CameraMgr::I().IsCameraValid()) {
        // Gives the camera back once the move is over. m_FocusStarted is cleared right after, so
        // OnEnd does not switch a second time.
        CameraMgr::I().SwitchStart(m_LastCameraModeType);
    }
    m_FocusStarted = false;
    m_FocusEntity = 0;
    return TaskStatus::Success;
}

void GuideFocusToEntity::OnEnd()
{
    // True only when the step is cut off during the move; the camera would otherwise stay in the
    // focus mode. A camera that is already back in the remembered mode is left alone.
    if (m_FocusStarted && CameraMgr::I().IsCameraValid() && CameraMgr::I().CurrentModeType() != m_LastCameraModeType) {
        CameraMgr::I().SwitchStart(m_LastCameraModeType);
    }
    m_FocusStarted = false;
    m_FocusEntity = 0;
}

// ---- Timeline

void GuidePlayTimeline::OnGuideStart()
{
    // Drops the subscription of an earlier run, so that an old part's end cannot finish this one.
    m_Dis.Dispose();
    const std::string path = QEL::ToDisplayKeyAssetPath(TimeLineDisplayId, QEL::DisplayKeyType::Prefab);
    if (path.empty() || !GuideTimelineMgr::I().PlayGuideTimeLine(path, TimeLinePartId)) {
        m_State = TaskStatus::Failure;
        return;
    }
    m_State = TaskStatus::Running;
    m_Dis = GuideTimelineMgr::I().OnPartEnd().Subscribe(this, [this](int32_t part) {
        // The stream reports the ends of other parts too. With TimeLinePartId 2, the end of part 1
        // leaves the step running.
        if (part == TimeLinePartId) {
            m_State = TaskStatus::Success;
        }
    });
}

void GuidePlayTimeline::OnEnd()
{
    // The callback holds a plain pointer to this node, so the subscription must not outlast the
    // step.
    m_Dis.Dispose();
}

} // namespace Q7::ScriptGame::Guide
