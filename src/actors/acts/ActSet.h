#pragma once

#include "actors/actor/SpeedControlType.h"
#include "actors/acts/ActCommonInfo.h"
#include "actors/acts/ActSetData.h"
#include "actors/acts/ActSetEvents.h"
#include "core/values/MixedValue.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Q7::ScriptCore {

class Act;

/// One run of an act set: it creates an act for each datum when its trigger comes, updates the running acts, and
/// ends when every timed act has been created and every running act has finished. Pooled by the act manager, so a
/// caller keeps its cookie, never the set. Main thread only.
class ActSet : public Object
{
public:
    using Variables = std::map<std::string, MixedValue, std::less<>>;

    /// Written by the starter right after the start; zero until then.
    ActCommonInfo CommonInfo;
    std::string ActSetDataName;
    std::int64_t Cookie = 0;
    /// Per-run parameters read by the acts.
    Variables EnvironmentVariables;
    ActSetEventHandler EventHandler;

    SpeedControlType TimeType() const;
    const Ptr<ActSetData>& Data() const { return m_RefActSetData; }
    float LiveTime() const { return m_LiveTime; }

    void Init(std::int64_t cookieValue, Ptr<ActSetData> data);
    void Start() { m_NextStaticTriggerActIndex = 0; }
    void Update(const TimeDeltaInfo& info);
    /// Every timed act has been created and no act runs.
    bool ShouldEnded() const;
    void End();
    void Cancel();
    /// Starts an act at once, with the inner target, while the set is playing.
    void AppendAct(const Ptr<ActData>& actData, const ActInnerTarget& innerTarget);
    /// Starts the acts that the data triggers on the event, after copying the parameters into the variables.
    void TriggerEvent(ActEventTriggerType eventTriggerType, const Variables* param = nullptr);
    void TriggerExternalEvent(ActExternalEventTriggerType triggerType);
    void DestroyActs();

private:
    void ResetData();
    void UpdateStaticTriggerActs();
    void TriggerEventActData(ActEventTriggerType eventTriggerType, const Variables* param);
    /// Starts an act that has joined the running list; a failed start finishes it, and so does one that finished
    /// while it started.
    static void StartAct(Act& act);

    Ptr<ActSetData> m_RefActSetData;
    std::vector<Ptr<Act>> m_ExecutingActs;
    std::int32_t m_NextStaticTriggerActIndex = 0;
    bool m_IsCanceled = false;
    float m_LiveTime = 0;
};

/// Relays a set's results to its listeners.
struct ActHelper
{
    static void OnActSetEnd(ActSet& actSet, std::int64_t id);
    static void OnActionEnd(ActSet& actSet, std::int64_t id);
    /// Starts the set's hit-triggered acts first, then tells the listeners.
    static void OnHitTarget(ActSet& actSet, std::int64_t id, std::int32_t index, ActResultType actResultType);

    static ActResultInfo& SharedResult();
};

/// Some act kinds receive events from outside the set.
class IActReceiveExternalEvent
{
public:
    virtual ~IActReceiveExternalEvent() = default;
    virtual void ReceiveEvent(ActExternalEventTriggerType triggerType) = 0;
};

} // namespace Q7::ScriptCore
