#pragma once

#include "actors/Fwd.h"
#include "actors/acts/ActConst.h"
#include "base/object/Ptr.h"

#include <string>
#include <string_view>

namespace Q7::ScriptCore {

class Act;

/// A kind of act: its class's name and how the act pool makes one.
struct ActKind
{
    std::string_view Name;
    Ptr<Act> (*Create)();
};

template <class T>
const ActKind& ActKindOf(std::string_view name)
{
    static const ActKind kind{name, []() -> Ptr<Act> { return New<T>(); }};
    return kind;
}

/// When an act datum turns into a running act.
struct Trigger
{
    ActTriggerType triggerType = ActTriggerType::StaticTime;
    /// For `StaticTime`: the set's live time after which the act starts.
    float time = 0;
    /// For `Event`: the event that starts the act.
    ActEventTriggerType eventType = ActEventTriggerType::None;
    /// For `DynamicTime`: the group, and the sort key inside it.
    std::string dynamicTimeName;
    float timeOffset = 0;
};

/// The base of every act datum: what designers author for one act of a set. Read-only at run time, shared by every
/// run of its set.
class ActData : public Object
{
public:
    bool enable = true;
    Trigger trigger;
    /// The act ends at once when its set is cancelled.
    bool stopWhenCancel = true;
    /// The act is still created after its set was cancelled.
    bool createWhenCanceled = false;

    /// The act class of the datum, looked up once. None for a datum that names no kind.
    const ActKind* ActType() const;
    /// The kind that the datum's class declares.
    virtual const ActKind* GetActType() const { return nullptr; }
    void Set(const ActData&) {}

    /// Orders by trigger time, or by time offset when both are dynamic: 1, 0 for equal keys, or -1.
    static int Compare(const ActData& left, const ActData& right);

private:
    mutable const ActKind* m_ActType = nullptr;
    mutable bool m_ActTypeInitialized = false;
};

} // namespace Q7::ScriptCore
