/*
 * Shows how far off an approaching cyclone is. SetData takes the start distance, the minimum and
 * the speed from a config row and hands them to CycloneCtrl, and Update then reads the current
 * distance back from there on each call. The panel's own fields keep the starting values and do
 * not count down.
 */
#include "game/hud/UIHudStormComingContainer.h"

#include "config/store/RowOrNone.h"
#include "config/tables/storm.h"
#include "core/localization/LocalizationMgr.h"
#include "core/module/ModuleMgr.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/CycloneCtrl.h"
#include "game/storm/UICycloneAlert.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

using Cyclone::CycloneCtrl;

void UIHudStormComingContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnAlertStormClick = {this, [] { WndMgr::Show<Cyclone::UICycloneAlert>(); }};
    if (V->ZADTextEventName) {
        V->ZADTextEventName->SetText(LocalizationMgr::GetText("LC_MENU_hud_weather_01"));
    }
}

void UIHudStormComingContainer::SetData(int stormCfgId)
{
    if (!CycloneCtrl::I().IsActive()) {
        CycloneCtrl::I().Register(true);
    }
    const Ptr<XCfg::Storm> row = Cfg::RowOrNone<XCfg::Storm>(stormCfgId);
    if (!row) {
        return;
    }
    m_LeftDistance = row->Distance.x;
    m_MinDistance = row->Distance.y;
    // The speed is drawn anew on each call, so the same row need not give the same speed twice.
    m_DecreaseSpeed = LRandom::GetRandom(row->Speed.x, row->Speed.y) / 10000;
    CycloneCtrl::I().SetCycloneDistance(m_LeftDistance, m_MinDistance, m_DecreaseSpeed);
}

void UIHudStormComingContainer::Update()
{
    if (V && V->ZADTextEventCD) {
        V->ZADTextEventCD->SetText(
            LocalizationMgr::Format("LC_MENU_hud_emergency_storm_distance", CycloneCtrl::I().CurDistance()));
    }
}

} // namespace Q7::ScriptGame
