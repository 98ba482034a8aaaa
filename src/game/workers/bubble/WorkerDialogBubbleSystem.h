#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "base/object/Object.h"
#include "engine/scene/Node.h"
#include "engine/streams/Disposable.h"
#include "game/Fwd.h"
#include "game/kit/widget/UnifyWidgetTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame {
struct TEventCanteenMealEnd;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::City::Event {
struct TEventCityScheduleStateChange;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Worker {

class WorkerBubblePolicyTimer;
struct TEventWorkerHealthChange;
struct TEventWorkerTalk;

/// A scripted dialog hangs a line over an object; the dialog's id names it.
struct TEventBubbleDialogStart
{
    std::int64_t DialogId = 0;
    Ref<Node> Binding;
    std::vector<std::string> Contents;
    WidgetCategory Category = WidgetCategory::City;
};

struct TEventBubbleDialogEnd
{
    std::int64_t DialogId = 0;
    Ref<Node> Binding;
};

/// The workers' chatter: now and then a few of them say a line that fits what they do, how they feel and which decrees
/// were published; trees and scripted dialogs make them talk too. Each owner holds one line at a time, which closes
/// after its time. Main thread only.
class WorkerDialogBubbleSystem final : public Object
{
public:
    static constexpr int m_BubblePriority = 2;

    /// Reads the lines of the table; hears nothing yet.
    WorkerDialogBubbleSystem();

    void Enable();
    /// Stops every timer and closes every line.
    void Disable();
    void SetActive(bool active);
    void DeInit();

    bool IsEnabled() const { return m_IsEnabled; }
    /// 0 when the owner shows no line.
    std::int64_t BubbleOf(std::int64_t ownerId) const;
    /// The dialogue type of the worker's line now, -1 for none.
    static std::int32_t DialogueTypeOf(std::int64_t workerId, std::int32_t scheduleState);
    /// A line of the type by the rows' chances, for a draw `a` in 0..99; empty without one.
    std::string PickText(std::int32_t dialogueType, int a) const;

private:
    void Timer();
    void Cycle();
    void SleepCycle();
    void StartPolicyChatter();
    void ShowPolicyChatter(int dialogueType);
    void RecyclePolicyTimer(WorkerBubblePolicyTimer& timer);
    void OpenTypeBubble(std::int64_t workerId, std::int32_t dialogueType);
    void OpenBubble(std::int64_t ownerId, const std::string& text, std::int64_t durationMs, const Ref<Node>& binding,
                    std::optional<WidgetCategory> category);
    void CloseBubble(std::int64_t ownerId, const Ref<Node>& binding = {});

    void OnMealEnd(const TEventCanteenMealEnd& event);
    void OnHealthChange(const TEventWorkerHealthChange& event);
    void OnScheduleStateChange(const City::Event::TEventCityScheduleStateChange& event);
    void OnTalk(const TEventWorkerTalk& event);
    void OnDialogStart(const TEventBubbleDialogStart& event);
    void OnDialogEnd(const TEventBubbleDialogEnd& event);

    OrderedMap<std::int64_t, std::int64_t> m_WorkerBubbleMap;
    OrderedMap<std::int64_t, engine::Disposable> m_WorkerBubbleTimerMap;
    std::map<std::int32_t, std::vector<std::int32_t>> m_ConfWorkerDialogue;
    OrderedSet<std::int64_t> m_ShowedWorkerList;
    int m_ScheduleTriggerNum = 0;
    int m_ScheduleTriggerInterval = 0;
    engine::Disposable m_Timer;
    std::vector<Ptr<WorkerBubblePolicyTimer>> m_PolicyTimerList;
    /// Timers kept for reuse.
    std::vector<Ptr<WorkerBubblePolicyTimer>> m_TimerPooledObject;
    bool m_IsEnabled = false;
};

} // namespace Q7::ScriptGame::Worker
