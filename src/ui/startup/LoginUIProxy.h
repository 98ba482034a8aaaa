#pragma once

#include "base/object/CallbackList.h"
#include "engine/tasks/Task.h"
#include "ui/Fwd.h"

#include <string>
#include <vector>

namespace QEL::UI {

/// How start-up code reaches the loading screen without knowing its class. The screen adds its handlers when it wakes.
/// Main thread only.
class LoginUIProxy
{
public:
    using LoadingSceneHandler = Callback<Task<>(bool show, bool needFade)>;

    /// Shows the user agreement, and calls back when the user agrees. By default it calls back at once.
    static inline Action<const Action<>&> ShowUserProtocol = [](const Action<>& confirm) { confirm(); };

    static inline CallbackList<const std::string&> OnShowVersion;
    static inline CallbackList<> OnStopUpdate;
    static inline std::vector<LoadingSceneHandler> OnShowLoadingScene;

    /// Runs every handler, and ends with the task of the last. While the screen is up, requests for the global screen
    /// mask are ignored.
    static Task<> ShowLoadingScene(bool show, bool needFade = false);
    static void ShowVersion(const std::string& versionInfo) { OnShowVersion(versionInfo); }
    static void StopProgressUpdate() { OnStopUpdate(); }
};

} // namespace QEL::UI
