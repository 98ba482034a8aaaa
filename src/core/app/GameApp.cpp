/*
 * Drives the framework's life: Init brings up audio and modules at once and the services a frame
 * later, and DeInit takes things down. In between, engine callbacks are passed to the modules
 * through ModuleMgr, or to listeners through EventMgr, with the derived class's hooks run around
 * them. Both ends share m_Starting, which cancels a start in progress, and m_IsInitialized, which
 * gates the pause events.
 */
#include "core/app/GameApp.h"

#include "base/log/Log.h"
#include "base/random/Random.h"
#include "base/time/Clock.h"
#include "core/audio/GameAudio.h"
#include "core/events/AppEvents.h"
#include "core/events/EventMgr.h"
#include "core/events/ScreenMaskEvents.h"
#include "core/frame/ThreadMgr.h"
#include "core/frame/TimerManager.h"
#include "core/log/LogManager.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/loop/Lifecycle.h"
#include "engine/loop/Time.h"
#include "engine/tasks/Wait.h"

namespace QEL {

Task<> GameApp::Init()
{
    Random::Seed(static_cast<uint64_t>(Clock::UtcNow().Ticks()));
    GameAudio::Init();

    // Before any wait: the bus forgets its listeners when it starts, and the caller goes on to add some at once.
    for (IModule* module : FrameworkModules()) {
        ModuleMgr::I().Register(*module);
    }

    // A second Init cancels a start that is still waiting. The new source is needed because the
    // old one is now cancelled.
    m_Starting.Cancel();
    m_Starting = CancellationSource();
    co_await NextFrame(m_Starting.Token());
    StartServices();
    // Set last, so IsInGameplayState stays false while StartServices runs, and also if it throws.
    m_IsInitialized = true;
}

void GameApp::DeInit()
{
    // Comes first so that a start still waiting for its frame does not bring the services up after
    // the shutdown.
    m_Starting.Cancel();
    m_IsInitialized = false;
    TimerManager::DeInit();
    Guarded([this] { StopWindows(); });
    GameAudio::DeInit();
    StopResources();
}

void GameApp::ReLogin(bool checkUpdate)
{
    // NeedsUpdate is asked only when checkUpdate is set; otherwise this is a plain restart.
    if (checkUpdate && NeedsUpdate()) {
        D::I().Log("[GameApp] need update, call Quit()");
        QuitAPP();
    } else {
        Restart();
    }
}

void GameApp::QuitAPP()
{
    D::I().Log("[GameApp] QuitAPP!");
    Lifecycle::RequestQuit();
}

std::vector<IModule*> GameApp::FrameworkModules()
{
    return {&ThreadMgr::I(), &EventMgr::I(), &GameSceneMgr::I()};
}

void GameApp::Update()
{
    Guarded([this] { OnFrameBegin(); });
    ModuleMgr::I().OnEvent<IFrameUpdateEvent>(Time::DeltaTime(), false);
}

void GameApp::LateUpdate()
{
    ModuleMgr::I().OnEvent<IFrameLateUpdateEvent>(Time::DeltaTime(), false);
    Guarded([this] { OnFrameEnd(); });
}

void GameApp::OnGUI()
{
    ModuleMgr::I().OnEvent<IFrameOnGUIEvent>(Time::DeltaTime(), false);
}

void GameApp::OnApplicationPause(bool paused)
{
    Guarded([&] { OnPauseChanged(paused); });
    // The hook above hears of each change, even before the start has finished; the events wait for
    // initialization.
    if (!m_IsInitialized) {
        return;
    }
    if (paused) {
        EventMgr::I().FireEvent(this, TEventWndHideGlobalMask{});
    } else {
        EventMgr::I().FireEvent(this, TEventApplicationResume{DurationSinceLastAppPause()});
    }
}

void GameApp::OnApplicationQuit()
{
    LogManager::Flush();
    EventMgr::I().FireEvent(this, TEventApplicationQuit{});
}

} // namespace QEL
