/*
 * Switches the global screen mask against the loading screen, then passes the request to the
 * registered handlers.
 */
#include "ui/startup/LoginUIProxy.h"

#include "ui/mask/UIGlobalScreenMask.h"

namespace QEL::UI {

Task<> LoginUIProxy::ShowLoadingScene(bool show, bool needFade)
{
    UIGlobalScreenMask::SetEnable(!show);
    std::erase_if(OnShowLoadingScene, [](const LoadingSceneHandler& handler) { return !handler; });
    Task<> last;
    // Looping over a copy lets a handler change the list while it runs.
    for (const LoadingSceneHandler& handler : std::vector(OnShowLoadingScene)) {
        last = handler(show, needFade);
    }
    co_await last;
}

} // namespace QEL::UI
