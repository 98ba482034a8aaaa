#pragma once

#include "sdk/Fwd.h"

namespace ZUB {

/// Turns the Android side's foreground notices into events of the hub, on the thread that gives them.
class ForegroundChangeTool
{
public:
    static constexpr const char* kJavaClass = "com.k8z.activity.ActivityLifecycle";

    /// Starts to listen. The game calls it before the first scene.
    static void BootstrapInit();
    static void OnForegroundChanged(bool foreground);
};

} // namespace ZUB
