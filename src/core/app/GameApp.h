#pragma once

#include "core/app/ICommonUIProxy.h"
#include "core/singleton/SingletonSceneComponent.h"
#include "engine/tasks/Cancellation.h"

#include <vector>

namespace QEL {

class IModule;
class ISDKInfoProvider;

/// The root of the application: it starts the framework and passes the engine's frames on to the modules.
/// The boot object derives from it and supplies, through the protected hooks, what lies in later libraries.
class GameApp : public SingletonSceneComponent<GameApp>
{
public:
    /// Throws NullReference while none is set.
    ICommonUIProxy& UIProxy() const { return *m_UIProxy; }
    void SetUIProxy(Ptr<ICommonUIProxy> proxy) { m_UIProxy = std::move(proxy); }
    bool HasUIProxy() const { return static_cast<bool>(m_UIProxy); }

    const Ptr<ISDKInfoProvider>& SDKInfoProvider() const { return m_SDKInfoProvider; }
    void SetSDKInfoProvider(Ptr<ISDKInfoProvider> provider) { m_SDKInfoProvider = std::move(provider); }

    /// From the frame after `Init` until `DeInit`.
    bool IsInGameplayState() const { return m_IsInitialized; }

    /// Starts the audio and registers the framework's modules inside the call. The remaining services start a frame
    /// later, and the task ends with that.
    Task<> Init();

    /// Ends the timers, the windows, the audio and the resources. The modules are `ModuleMgr::CleanAll`'s business.
    void DeInit();

    /// Restarts; with `checkUpdate`, quits instead if the game needs an update.
    virtual void ReLogin(bool checkUpdate);
    virtual void QuitAPP();

    /// Logs out and in again.
    virtual void Restart() = 0;

    /// Logs in again after a lost connection, keeping the modules.
    virtual void ReConnect() = 0;

protected:
    /// In the order of their registration. The default holds those of this library.
    virtual std::vector<IModule*> FrameworkModules();

    /// The SDK's extra services and the window manager.
    virtual void StartServices() {}
    virtual void StopWindows() {}
    virtual void StopResources() {}

    /// Before the modules' update, and after their late update.
    virtual void OnFrameBegin() {}
    virtual void OnFrameEnd() {}

    /// Before anyone else hears of a pause or resume.
    virtual void OnPauseChanged(bool /*paused*/) {}

    /// In milliseconds.
    virtual int64_t DurationSinceLastAppPause() const { return 0; }

    /// Whether the entrance has announced a forced update or a patch.
    virtual bool NeedsUpdate() const { return false; }

    void OnApplicationPause(bool paused) final;
    void OnApplicationQuit() final;

private:
    void Update() final;
    void LateUpdate() final;
    void OnGUI() final;

    Ptr<ICommonUIProxy> m_UIProxy;
    Ptr<ISDKInfoProvider> m_SDKInfoProvider;
    CancellationSource m_Starting;
    bool m_IsInitialized = false;
};

} // namespace QEL
