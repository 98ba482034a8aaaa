#pragma once

#include "base/object/CallbackList.h"
#include "base/text/EnumNames.h"

#include <cstdint>
#include <set>

namespace Q7::ScriptCore {

enum class ActResultType
{
    Cancel = 0,
    Success = 1,
};
ENUM_NAMES(ActResultType, Cancel, Success)

enum class ActSetEventType
{
    End = 0,
    HitTarget = 1,
    ActionEnd = 2,
};
ENUM_NAMES(ActSetEventType, End, HitTarget, ActionEnd)

/// What a set's event reports. One shared record serves every event: a listener copies what it keeps.
struct ActResultInfo
{
    ActResultType actResultType = ActResultType::Success;
    /// The id of the set's common info.
    std::int64_t id = 0;
    std::int64_t actSetCookie = 0;
    std::int32_t hitIndex = 0;
};

using ActSetEvent = base::Action<const ActResultInfo&>;
using ActSetEventList = base::CallbackList<const ActResultInfo&>;

/// The listeners of one run of a set.
class ActSetEventHandler
{
public:
    /// A value other than the three is a logged error.
    void AddEvent(ActSetEventType eventType, ActSetEvent eventFunc);
    void TriggerEvent(ActSetEventType eventType, const ActResultInfo& info);
    /// The list of a known type; false, after a logged error, for any other value.
    bool GetEventByType(ActSetEventType t, ActSetEventList*& actSetEvent);
    bool IsTriggeredEvent(ActSetEventType eventType) const { return m_TriggeredEvent.contains(eventType); }
    void RemoveAllListener();

private:
    std::set<ActSetEventType> m_TriggeredEvent;
    ActSetEventList m_EventEnd;
    ActSetEventList m_EventHitTarget;
    ActSetEventList m_EventActionEnd;
};

} // namespace Q7::ScriptCore
