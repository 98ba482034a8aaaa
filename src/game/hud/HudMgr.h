#pragma once

#include "base/math/Vector3.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "ui/window/WndSettings.h"

#include <cstdint>
#include <string>

namespace QEL::UI {
struct TEventOnWindowHide;
struct TEventOnWindowShow;
} // namespace QEL::UI

namespace Q7::ScriptGame {

class UIHud;

/// Owns the city's HUD window: opens it at each scene load, hides the panels of the screen bands that other windows
/// cover, and tells the flying icons where the counters are. Main thread only.
class HudMgr final : public SingletonModule<HudMgr>, public ISceneLoadedEvent
{
public:
    void Init() override;
    /// Forgets the window and the covered bands: the windows of a session end without hiding.
    void DeInit() override;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// Replaces the set of covered bands.
    void SetHudState(UI::ScreenArea area);
    UI::ScreenArea ScreenArea() const { return m_ScreenArea; }
    void SetScreenArea(UI::ScreenArea area) { SetHudState(area); }

    /// Once shown, the storm warning follows the top band while the cyclone is active. `HideHudStormCyclone` hides it
    /// until the next change of the covered bands that leaves the top band free; `StormCycloneHidden` tells whether
    /// hiding was the last of the two calls.
    void ShowHudStormCyclone(int stormCfgId);
    void HideHudStormCyclone();
    bool StormCycloneHidden() const { return m_StormCycloneHidden; }

    // The targets of the flying icons, in world space; zero when the HUD or its counter is missing.
    Vector3 GetFoodNodePos() const;
    Vector3 GetWoodNodePos() const;
    Vector3 GetDiamondNodePos() const;
    Vector3 GetScreenBottomCenter() const;

    /// Empty before the first scene load and after `DeInit`.
    const Ptr<UIHud>& Hud() const { return m_Hud; }

private:
    void OnWndShow(const UI::TEventOnWindowShow& event);
    void OnWndHide(const UI::TEventOnWindowHide& event);
    void ChangeState(UI::ScreenArea area);
    Vector3 CountPosition(std::int64_t rssId) const;

    Ptr<UIHud> m_Hud;
    UI::ScreenArea m_ScreenArea = UI::ScreenArea::None;
    bool m_StormCycloneHidden = false;
};

} // namespace Q7::ScriptGame
