#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "ui/window/WndRegistry.h"

#include <string>
#include <vector>

namespace cspb {
class WorkerDailyLastReportNtf;
class WorkerOfflineSettleNtf;
} // namespace cspb

namespace QEL::UI {
struct TEventOnWindowHide;
} // namespace QEL::UI

namespace Q7::ScriptGame {

/// One window waiting to open by itself.
struct UIPopper
{
    /// The instance name: the class and a random number, so that each pop-up is a window of its own.
    std::string UIName;
    UI::WndClass UIType;
    Ptr<UIData> Data;

    Ptr<UIWnd> Pop() const;
};

/// The windows that the server's reports open, one at a time in a fixed order of kinds, once a scene and the HUD are
/// ready, and only while the city is in front. A pop-up whose window cannot open is dropped, and the next one
/// follows. Main thread only.
class AutoUIPopMgr final : public SingletonModule<AutoUIPopMgr>, public IFrameUpdateEvent, public ISceneLoadedEvent
{
public:
    /// The order of the kinds; other kinds never open.
    static const std::vector<UI::WndClass>& UIPopOrder();

    void Init() override;
    void DeInit() override;
    void Update(float dt) override;
    void OnSceneLoaded(const std::string& sceneName) override;

    void Append(const UI::WndClass& type, Ptr<UIData> data);

    const std::vector<UIPopper>& Poppers() const { return m_Poppers; }
    /// The instance name of the pop-up on screen; empty when none.
    std::string CurrentName() const { return m_HasCurrent ? m_CurrentPopper.UIName : std::string(); }
    bool IsPaused() const { return m_Pause; }
    /// Whether the player sees the city: no scene over it, no world map and no window that fills the screen.
    static bool CityInFront();

private:
    void OnDailyReport(const Ptr<cspb::WorkerDailyLastReportNtf>& ntf);
    void OnOfflineReport(const Ptr<cspb::WorkerOfflineSettleNtf>& ntf);
    void OnWindowHide(const UI::TEventOnWindowHide& event);
    void RemoveCurrent();
    bool CurrentFailed() const;

    std::vector<UIPopper> m_Poppers;
    UIPopper m_CurrentPopper;
    bool m_HasCurrent = false;
    bool m_Pause = false;
    bool m_SceneLoaded = false;
};

} // namespace Q7::ScriptGame
