#pragma once

#include "base/object/Callback.h"
#include "core/sdkhost/SDKBase.h"
#include "engine/java/JavaObject.h"

#include <vector>

namespace QEL {

/// The host of the SDK plug-ins: it starts them in order, and passes on frames, focus and pause. What one of them
/// throws is logged, and the others still run. Main thread only, but for `RunOnMainThread`.
class SDKMgr
{
public:
    /// False, after an error, for a plug-in that is registered already.
    static bool RegisterSDK(const Ptr<SDKBase>& sdk);
    /// For a bootstrap that keeps its plug-in for the process and runs at each start: registers the plug-in unless it
    /// is registered already, so that a next start registers it again where the plug-ins were put back as they stood
    /// before it.
    static void KeepRegistered(const Ptr<SDKBase>& sdk);
    /// The plug-ins registered, in order, to be put back by `RestorePlugIns`.
    static std::vector<Ptr<SDKBase>> PlugIns();
    /// Back to what `PlugIns` gave, for a test that registers plug-ins of its own: the next test in the process does
    /// not find them.
    static void RestorePlugIns(std::vector<Ptr<SDKBase>> plugIns);

    /// Makes the node "SDKRoot", which drives the plug-ins from then on, and starts them.
    static void Init();

    /// Takes hold of the game's activity on the Java side; false, after an error, if there is none.
    static bool PlatformInit();
    static const JavaObject& Context();

    /// Empty before `Init`.
    static const Ref<Node>& Root();

    /// From any thread. The action runs after the plug-ins' next update; one queued by such an action runs in the
    /// same frame.
    static void RunOnMainThread(Action<> action);

    static void Update();
    static void AppFocusChange(bool isFocus);
    static void AppPauseChange(bool isPause);
};

} // namespace QEL
