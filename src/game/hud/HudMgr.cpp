/*
 * Keeps a set of bits for the screen bands that other windows cover and passes each change to the
 * HUD window. Window show events add bits, hide events remove them and `SetHudState` replaces the
 * whole set; all of these meet in `ChangeState`. The window exists only from scene load to
 * `DeInit`, so the methods that reach into it check the pointer first.
 */
#include "game/hud/HudMgr.h"

#include "config/tables/assets.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/hud/UIHud.h"
#include "game/hud/UIHudRssContainer.h"
#include "game/hud/UIHudStormComingContainer.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndEvents.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

void HudMgr::Init()
{
    EventMgr::I().RegisterEvent(this, &HudMgr::OnWndShow);
    EventMgr::I().RegisterEvent(this, &HudMgr::OnWndHide);
}

void HudMgr::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    m_Hud = nullptr;
    m_ScreenArea = UI::ScreenArea::None;
    m_StormCycloneHidden = false;
}

void HudMgr::OnSceneLoaded(const std::string& /*sceneName*/)
{
    m_Hud = UI::WndMgr::Show<UIHud>();
    FunctionOpen::FunctionOpenMgr::I().InitFunctionState();
}

void HudMgr::OnWndShow(const UI::TEventOnWindowShow& event)
{
    if (event.ui) {
        ChangeState(m_ScreenArea | event.ui->GetScreenArea());
    }
}

void HudMgr::OnWndHide(const UI::TEventOnWindowHide& event)
{
    // Clears just the bands of the window that was hidden: with top and bottom covered, hiding a
    // window over the bottom leaves the top covered.
    ChangeState(static_cast<UI::ScreenArea>(static_cast<int>(m_ScreenArea) & ~static_cast<int>(event.ScreenArea)));
}

void HudMgr::SetHudState(UI::ScreenArea area)
{
    ChangeState(area);
}

void HudMgr::ChangeState(UI::ScreenArea area)
{
    // An unchanged set does nothing, so a storm warning hidden by hand is not switched on again by
    // a repeated call.
    if (area == m_ScreenArea) {
        return;
    }
    m_ScreenArea = area;
    if (m_Hud) {
        m_Hud->UpdateHudNodes(area);
    }
}

void HudMgr::ShowHudStormCyclone(int stormCfgId)
{
    m_StormCycloneHidden = false;
    // Outside the first city the HUD has no warning panel, and the call then only records the
    // flag.
    if (const Ptr<UIHudStormComingContainer> panel = m_Hud ? m_Hud->StormComing() : nullptr) {
        panel->SetEnable(true);
        panel->SetData(stormCfgId);
    }
}

void HudMgr::HideHudStormCyclone()
{
    m_StormCycloneHidden = true;
    if (const Ptr<UIHudStormComingContainer> panel = m_Hud ? m_Hud->StormComing() : nullptr) {
        panel->SetEnable(false);
    }
}

Vector3 HudMgr::CountPosition(std::int64_t rssId) const
{
    const Ptr<UIHudRssContainer> rss = m_Hud ? m_Hud->RssContainer() : nullptr;
    const Ref<Node> count = rss ? rss->CountNode(rssId) : nullptr;
    return count ? count->Position() : Vector3::Zero;
}

Vector3 HudMgr::GetFoodNodePos() const
{
    return CountPosition(XCfg::RssIDType::RssIDFood);
}

Vector3 HudMgr::GetWoodNodePos() const
{
    return CountPosition(XCfg::RssIDType::RssIDWood);
}

Vector3 HudMgr::GetDiamondNodePos() const
{
    return CountPosition(XCfg::RssIDType::RssIDDiamond);
}

Vector3 HudMgr::GetScreenBottomCenter() const
{
    // Viewport coordinates run from 0 to 1, so x 0.5 with y 0 is the middle of the bottom edge.
    const Ref<Camera> camera = UI::UICamera::Instance();
    return camera ? camera->ViewportToWorldPoint(Vector3(0.5f, 0, 0)) : Vector3::Zero;
}

} // namespace Q7::ScriptGame
