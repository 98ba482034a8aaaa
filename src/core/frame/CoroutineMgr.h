#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/tasks/Routine.h"

#include <functional>
#include <source_location>
#include <string>

namespace QEL {

/// Runs routines that belong to no component, under names by which they can be stopped and suspended.
/// Main thread only.
class CoroutineMgr
{
public:
    /// While this answers true, each routine remembers where it was started. The boot object sets it.
    static inline std::function<bool()> NeedRecordStackTrace;

    /// Runs the routine up to its first wait. Without a name it gets a unique one; an older routine of the same name
    /// is reported and stopped. It ends with its owner. The result tests false once it has ended.
    static Ref<RunningRoutine> StartCoroutine(Routine routine, std::string name = {}, Ref<const Object> owner = {},
                                              std::source_location site = std::source_location::current());

    // An unknown name is ignored.
    static void StopCoroutine(const std::string& name);
    static void SuspendCoroutine(const std::string& name);
    static void ResumeCoroutine(const std::string& name);
    static bool HasCoroutine(const std::string& name);
    static void StopAllCoroutines();

    /// In scaled time.
    static void DelayCall(float delay, Action<> action, std::source_location site = std::source_location::current());

    /// `StopAllCoroutines` does not prevent this call.
    static void CallEndOfFrame(Action<> action);

    /// The name and origin of every routine.
    static std::string ToDebuggingString();

    /// The prefix with a counter and the time.
    static std::string GetUniqueName(std::string_view prefix);
};

} // namespace QEL
