#pragma once

#include "base/object/CallbackList.h"
#include "core/Fwd.h"

#include <any>
#include <map>
#include <span>

namespace QEL {

enum class SDKEventType
{
    Default,
    AuthInitaize,
    AuthLoginSuccess,
    AuthLoginFailed,
};

/// The table in which plug-ins may listen to each other's events. None of the client's own does. Main thread only.
struct SDKEventManager
{
    static inline std::map<SDKEventType, CallbackList<std::span<const std::any>>> EventTable;

    static void Initialize() { EventTable.clear(); }
};

} // namespace QEL
