#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/tasks/Routine.h"

#include <functional>
#include <string>

namespace QEL {

/// Runs routines that belong to no component, under names by which they can be stopped and suspended.
/// Main thread only.
class CoroutineMgr
{
public:
    /// While this answers true, each routine remembers the calls that started it. The boot object sets it.
    static inline std::function<bool()> NeedRecordStackTrace;

    /// Runs the routine up to its first wait. Without a name it gets a unique one; an older routine of the same name
    /// is reported and stopped. It ends with its owner. The result tests false once it has ended. One that throws is
    /// logged and ends, but keeps its name until it is stopped.
    static Ref<RunningRoutine> StartCoroutine(Routine routine, std::string name = {}, Ref<const Object> owner = {});

    // An unknown name is ignored.
    static void StopCoroutine(const std::string& name);
    static void SuspendCoroutine(const std::string& name);
    static void ResumeCoroutine(const std::string& name);
    static bool HasCoroutine(const std::string& name);
    static void StopAllCoroutines();

    /// In scaled time.
    static void DelayCall(float delay, Action<> action);

    /// `StopAllCoroutines` does not prevent this call.
    static void CallEndOfFrame(Action<> action);

    /// The name and origin of every routine.
    static std::string ToDebuggingString();

    /// The prefix with a counter and the time.
    static std::string GetUniqueName(std::string_view prefix);

    /// While `NeedRecordStackTrace` answers true, the calls that lead here, a line "file:function:line" each, from
    /// the caller (frame 0) outwards (see `base::StackTrace`); else empty.
    static std::string RecordStackTrace(int startIndex = 0, int traceCount = 5);
};

} // namespace QEL
