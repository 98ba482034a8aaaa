/*
 * Gives workers short text bubbles that fit what they are doing, and shows the lines that talk and
 * dialog events bring. Timer draws an interval and a number for the current schedule state, Cycle
 * then picks the speakers, and Timer starts the next round. Each source of text ends in
 * OpenBubble, which opens the widget through WorkerBubbleMgr and remembers one bubble, and perhaps
 * a closing timer, per owner. Owners that had a bubble are kept in m_ShowedWorkerList, so that the
 * cycles turn to others until the schedule state changes.
 */
#include "game/workers/bubble/WorkerDialogBubbleSystem.h"

#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/streams/Timers.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/city/worker/LCityWorker.h"
#include "game/kit/utils/LRandom.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/decree/LDecreeMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/bt/WorkerAction.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"

namespace Q7::ScriptGame::Worker {
namespace {

int Draw(const Cfg::Range<std::int32_t>& range)
{
    return LRandom::GetRandom(range.Min(), range.Max());
}

std::vector<std::int64_t> AllWorkerIds()
{
    return WorkerMgr::I().GetAllWorkerId();
}

} // namespace

WorkerDialogBubbleSystem::WorkerDialogBubbleSystem()
{
    XCfg::WorkerDialogue::I().Foreach(
        [this](const Ptr<XCfg::WorkerDialogue>& row) { m_ConfWorkerDialogue[row->DialogueType].push_back(row->Id); });
}

void WorkerDialogBubbleSystem::SetActive(bool active)
{
    if (active) {
        Enable();
    } else {
        Disable();
    }
}

void WorkerDialogBubbleSystem::Enable()
{
    // A second call must not register the listeners again or restart the round.
    if (m_IsEnabled) {
        return;
    }
    m_IsEnabled = true;
    EventMgr& events = EventMgr::I();
    events.RegisterEvent(this, &WorkerDialogBubbleSystem::OnMealEnd);
    events.RegisterEvent(this, &WorkerDialogBubbleSystem::OnHealthChange);
    events.RegisterEvent(this, &WorkerDialogBubbleSystem::OnScheduleStateChange);
    events.RegisterEvent(this, &WorkerDialogBubbleSystem::OnTalk);
    events.RegisterEvent(this, &WorkerDialogBubbleSystem::OnDialogStart);
    events.RegisterEvent(this, &WorkerDialogBubbleSystem::OnDialogEnd);
    Timer();
}

// Does not test m_IsEnabled, and each step copes with empty state, so it may run when already off.
// The closing timers stop before the bubbles close, so none of them fires into the emptied maps.
void WorkerDialogBubbleSystem::Disable()
{
    m_IsEnabled = false;
    m_Timer.Dispose();
    m_Timer = {};
    EventMgr::I().UnregisterEvent(this);
    for (auto& [owner, timer] : m_WorkerBubbleTimerMap) {
        timer.Dispose();
    }
    m_WorkerBubbleTimerMap.clear();
    const OrderedMap<std::int64_t, std::int64_t> bubbles = std::move(m_WorkerBubbleMap);
    m_WorkerBubbleMap.clear();
    for (const auto& [owner, bubble] : bubbles) {
        WorkerBubbleMgr::I().CloseWorkerBubble(owner, bubble);
    }
    m_ShowedWorkerList.clear();
    for (const Ptr<WorkerBubblePolicyTimer>& timer : m_PolicyTimerList) {
        timer->Dispose();
    }
    m_PolicyTimerList.clear();
    m_TimerPooledObject.clear();
}

void WorkerDialogBubbleSystem::DeInit()
{
    Disable();
    m_ConfWorkerDialogue.clear();
}

std::int64_t WorkerDialogBubbleSystem::BubbleOf(std::int64_t ownerId) const
{
    const auto found = m_WorkerBubbleMap.find(ownerId);
    return found == m_WorkerBubbleMap.end() ? 0 : found->second;
}

// ---- The cycles

void WorkerDialogBubbleSystem::Timer()
{
    // A decree published between two rounds waits for this call to start its chatter.
    StartPolicyChatter();
    const XCfg::ConstCity& constants = XCfg::ConstCity::I();
    const XCfg::ScheduleState& schedule = XCfg::ScheduleState::I();
    const std::int32_t state = City::CityWorkerModel::I().GetScheduleState();
    if (state == schedule.Eating()) {
        m_ScheduleTriggerInterval = Draw(constants.WorkerBubbleEatingCD());
        m_ScheduleTriggerNum = Draw(constants.WorkerBubbleEatingNum());
    } else if (state == schedule.Sleeping()) {
        m_ScheduleTriggerInterval = Draw(constants.WorkerBubbleSleepCD());
        m_ScheduleTriggerNum = Draw(constants.WorkerBubbleSleepNum());
    } else {
        m_ScheduleTriggerInterval = Draw(constants.WorkerBubbleWorkingCD());
        m_ScheduleTriggerNum = Draw(constants.WorkerBubbleWorkingNum());
    }
    m_Timer.Dispose();
    // The timer fires once, so each round has its own interval, in seconds. Cycle must come before
    // Timer, which overwrites the m_ScheduleTriggerNum that Cycle still needs. The chain ends when
    // Disable disposes of m_Timer.
    m_Timer = engine::ObserveTimer(m_ScheduleTriggerInterval).Subscribe(this, [this] {
        Cycle();
        Timer();
    });
}

void WorkerDialogBubbleSystem::Cycle()
{
    const std::int32_t state = City::CityWorkerModel::I().GetScheduleState();
    if (state == XCfg::ScheduleState::I().Sleeping()) {
        SleepCycle();
        return;
    }
    std::vector<std::int64_t> workers;
    for (const std::int64_t id : AllWorkerIds()) {
        if (!m_ShowedWorkerList.contains(id)) {
            workers.push_back(id);
        }
    }
    // Fisher-Yates from the last place down.
    for (int i = static_cast<int>(workers.size()) - 1; i > 0; --i) {
        // The upper bound must be exclusive for the index to stay in range: with four workers the
        // first draw is from 0 to 3, so a worker may also keep its place.
        std::swap(workers[static_cast<size_t>(i)], workers[static_cast<size_t>(LRandom::GetRandom(0, i + 1))]);
    }
    // A negative number would turn into a huge size_t, so it is raised to 0 first.
    const size_t count = std::min(workers.size(), static_cast<size_t>(std::max(0, m_ScheduleTriggerNum)));
    for (size_t i = 0; i < count; ++i) {
        const std::int32_t type = DialogueTypeOf(workers[i], state);
        // A worker with nothing to say still uses up a place: of three picked with one at -1, two
        // bubbles open. It is not marked as shown, so a later round may pick it again.
        if (type != -1) {
            OpenTypeBubble(workers[i], type);
        }
    }
}

// Gives -1 for no bubble. At meal time the worker must be in the Meal job, and its step decides
// between queuing, going and eating. In the other states only a worker whose step is GoWorking has
// something to say.
std::int32_t WorkerDialogBubbleSystem::DialogueTypeOf(std::int64_t workerId, std::int32_t scheduleState)
{
    WorkerJobModel* job = WorkerMgr::I().GetWorkerJobModel(workerId);
    if (!job) {
        return -1;
    }
    const XCfg::DialogueType& types = XCfg::DialogueType::I();
    const JobStepState step = job->GetJobStepState().first;
    if (scheduleState == XCfg::ScheduleState::I().Eating()) {
        if (job->JobState() != WorkerJobState::Meal) {
            return -1;
        }
        switch (step) {
        case JobStepState::Working:
            return types.DiningQueuing();
        case JobStepState::GoWorking:
            return types.DiningGo();
        case JobStepState::None:
            return types.DiningEat();
        }
        return -1;
    }
    return step == JobStepState::GoWorking ? types.Work() : -1;
}

// Only workers in the Sleeping job whose step is GoWorking count here, and a step target of 0 puts
// them among the homeless. They are taken from the front without a shuffle; those who have spoken
// drop out, so the next round reaches the ones behind them.
void WorkerDialogBubbleSystem::SleepCycle()
{
    std::vector<std::int64_t> sleepers;
    std::vector<std::int64_t> homeless;
    for (const std::int64_t id : AllWorkerIds()) {
        if (m_ShowedWorkerList.contains(id)) {
            continue;
        }
        WorkerJobModel* job = WorkerMgr::I().GetWorkerJobModel(id);
        if (!job || job->JobState() != WorkerJobState::Sleeping) {
            continue;
        }
        const auto [step, target] = job->GetJobStepState();
        if (step != JobStepState::GoWorking) {
            continue;
        }
        (target != 0 ? sleepers : homeless).push_back(id);
    }
    const XCfg::DialogueType& types = XCfg::DialogueType::I();
    const size_t asleep = std::min(sleepers.size(), static_cast<size_t>(std::max(0, m_ScheduleTriggerNum)));
    for (size_t i = 0; i < asleep; ++i) {
        OpenTypeBubble(sleepers[i], types.Sleep());
    }
    // A third, rounded down and not limited by m_ScheduleTriggerNum: 8 homeless workers give 2
    // bubbles, the 6 left give 2 in the next round, and fewer than 3 give none.
    const size_t withoutBed = homeless.size() / 3;
    for (size_t i = 0; i < withoutBed; ++i) {
        OpenTypeBubble(homeless[i], types.Homeless());
    }
}

// ---- Decrees

void WorkerDialogBubbleSystem::StartPolicyChatter()
{
    RationCenter::LDecreeMgr& decrees = RationCenter::LDecreeMgr::I();
    // Each GetPolicyDialogType call has to lower the published count, or this loop would not end.
    while (decrees.PublishedPolicyCount() > 0) {
        const std::int32_t type = decrees.GetPolicyDialogType();
        Ptr<WorkerBubblePolicyTimer> timer;
        if (m_TimerPooledObject.empty()) {
            timer = New<WorkerBubblePolicyTimer>();
        } else {
            timer = m_TimerPooledObject.back();
            m_TimerPooledObject.pop_back();
        }
        // Listed before it starts, so that RecyclePolicyTimer finds it even if its end is reported
        // at once.
        m_PolicyTimerList.push_back(timer);
        timer->StartPolicyTimer(type, {this, &WorkerDialogBubbleSystem::ShowPolicyChatter},
                                {this, &WorkerDialogBubbleSystem::RecyclePolicyTimer});
    }
}

// Unlike the cycles, this does not look at m_ShowedWorkerList: a worker that has already spoken
// may be picked, and the new text replaces its dialogue bubble.
void WorkerDialogBubbleSystem::ShowPolicyChatter(int dialogueType)
{
    const int count = Draw(XCfg::ConstCity::I().WorkerBubblePolicyNum());
    std::vector<std::int64_t> workers = AllWorkerIds();
    LRandom::Shuffle(workers);
    for (int i = 0; i < count && i < static_cast<int>(workers.size()); ++i) {
        OpenTypeBubble(workers[static_cast<size_t>(i)], dialogueType);
    }
}

void WorkerDialogBubbleSystem::RecyclePolicyTimer(WorkerBubblePolicyTimer& timer)
{
    const auto found = std::ranges::find_if(
        m_PolicyTimerList, [&timer](const Ptr<WorkerBubblePolicyTimer>& one) { return one.Get() == &timer; });
    // A timer that is not on the active list is ignored, so a repeated report does not pool it
    // twice.
    if (found == m_PolicyTimerList.end()) {
        return;
    }
    const Ptr<WorkerBubblePolicyTimer> kept = *found;
    m_PolicyTimerList.erase(found);
    kept->Dispose();
    m_TimerPooledObject.push_back(kept);
}

// ---- Bubbles

std::string WorkerDialogBubbleSystem::PickText(std::int32_t dialogueType, int a) const
{
    const auto found = m_ConfWorkerDialogue.find(dialogueType);
    if (found == m_ConfWorkerDialogue.end()) {
        return {};
    }
    std::vector<Ptr<XCfg::WorkerDialogue>> rows;
    int sum = 0;
    for (const std::int32_t id : found->second) {
        if (const Ptr<XCfg::WorkerDialogue> row = XCfg::WorkerDialogue::I().Get(id)) {
            rows.push_back(row);
            sum += row->Chance;
        }
    }
    // Without rows, or with every chance at 0, the division below would be by zero.
    if (sum == 0) {
        return {};
    }
    int total = 0;
    for (const Ptr<XCfg::WorkerDialogue>& row : rows) {
        // The running share in whole percent. Chances 1 and 3 sum to 4: the first row reaches 100
        // / 4 = 25 and takes the draws 0 to 25, the second reaches 400 / 4 = 100 and takes the
        // rest.
        total += row->Chance * 100;
        if (total / sum >= a) {
            return LocalizationMgr::ToLocalization(row->Text);
        }
    }
    return {};
}

void WorkerDialogBubbleSystem::OpenTypeBubble(std::int64_t workerId, std::int32_t dialogueType)
{
    // Closing first also stops the old bubble's timer, which would otherwise close the new bubble
    // early.
    CloseBubble(workerId);
    const std::string text = PickText(dialogueType, LRandom::GetRandom(0, 100));
    OpenBubble(workerId, text, XCfg::ConstCity::I().WorkerBubbleTime(), {}, std::nullopt);
}

void WorkerDialogBubbleSystem::OpenBubble(std::int64_t ownerId, const std::string& text, std::int64_t durationMs,
                                          const Ref<Node>& binding, std::optional<WidgetCategory> category)
{
    // A negative duration sets no timer, and the bubble stays until it is closed or replaced. 1500
    // ms become 1.5 s.
    if (durationMs >= 0) {
        m_WorkerBubbleTimerMap.insert_or_assign(
            ownerId, engine::ObserveTimer(static_cast<double>(durationMs) / 1000).Subscribe(this, [this, ownerId] {
                m_WorkerBubbleTimerMap.erase(ownerId);
                CloseBubble(ownerId);
            }));
    }
    const Ptr<UnifyTxtBubble::Para> para = New<UnifyTxtBubble::Para>();
    para->Txt = text;
    const std::int64_t bubble =
        WorkerBubbleMgr::I().OpenWorkerBubble<UnifyTxtBubble>(ownerId, m_BubblePriority, "", para, binding, category);
    if (bubble != 0) {
        m_WorkerBubbleMap.insert_or_assign(ownerId, bubble);
    }
    // Whatever opened the bubble, the cycles now pass this owner over.
    m_ShowedWorkerList.insert(ownerId);
}

// Ends only the dialogue bubble remembered here; other bubbles of the owner stay open. The binding
// is handed on for the one that may come into view next. The owner stays in m_ShowedWorkerList.
void WorkerDialogBubbleSystem::CloseBubble(std::int64_t ownerId, const Ref<Node>& binding)
{
    const auto found = m_WorkerBubbleMap.find(ownerId);
    if (found == m_WorkerBubbleMap.end()) {
        return;
    }
    const std::int64_t bubble = found->second;
    m_WorkerBubbleMap.erase(found);
    if (const auto timer = m_WorkerBubbleTimerMap.find(ownerId); timer != m_WorkerBubbleTimerMap.end()) {
        timer->second.Dispose();
        m_WorkerBubbleTimerMap.erase(timer);
    }
    WorkerBubbleMgr::I().CloseWorkerBubble(ownerId, bubble, binding);
}

// ---- Events

void WorkerDialogBubbleSystem::OnMealEnd(const TEventCanteenMealEnd& event)
{
    // A third, rounded down: 10 hungry workers give at most 3 bubbles, and 2 give none. The
    // speakers are the first ones in the list without the Full flag.
    int left = event.HungryCount / 3;
    for (const std::int64_t id : AllWorkerIds()) {
        if (left <= 0) {
            break;
        }
        WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(id);
        if (model && !HasFlags(model->LifeState(), WorkerLifeState::Full)) {
            OpenTypeBubble(id, XCfg::DialogueType::I().Hunger());
            --left;
        }
    }
}

void WorkerDialogBubbleSystem::OnHealthChange(const TEventWorkerHealthChange& event)
{
    if (WorkerMgr::I().GetRecoverPeriod(event.WorkerId) > 0) {
        OpenTypeBubble(event.WorkerId, XCfg::DialogueType::I().Sick());
    }
}

void WorkerDialogBubbleSystem::OnScheduleStateChange(const City::Event::TEventCityScheduleStateChange& /*event*/)
{
    // A new schedule state lets the cycles pick every worker again.
    m_ShowedWorkerList.clear();
}

void WorkerDialogBubbleSystem::OnTalk(const TEventWorkerTalk& event)
{
    if (event.Workers.empty() || event.Contents.empty()) {
        return;
    }
    const std::vector<std::int64_t> workers = event.Workers;
    const std::vector<std::string> contents = event.Contents;
    for (const std::int64_t worker : workers) {
        const std::string& text =
            contents[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(contents.size())))];
        CloseBubble(worker);
        OpenBubble(worker, text, event.DurationMs, {}, std::nullopt);
    }
}

// The dialog id stands in the maps where a worker id would. The duration of -1 keeps the bubble
// open until OnDialogEnd brings the same id, and the binding lets it follow a node instead of a
// worker.
void WorkerDialogBubbleSystem::OnDialogStart(const TEventBubbleDialogStart& event)
{
    if (event.Contents.empty()) {
        return;
    }
    const std::string text =
        event.Contents[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(event.Contents.size())))];
    CloseBubble(event.DialogId, event.Binding);
    OpenBubble(event.DialogId, text, -1, event.Binding, event.Category);
}

void WorkerDialogBubbleSystem::OnDialogEnd(const TEventBubbleDialogEnd& event)
{
    CloseBubble(event.DialogId, event.Binding);
}

} // namespace Q7::ScriptGame::Worker
