/*
 * Shows the decrees in one scrolling list, in which the music decrees share a single last entry.
 * OnLoad collects the ids of the other types, adds one music decree and gives the count to the
 * list, which asks OnGetItemByIndex for its rows. FreshList swaps that last id and redraws; it
 * runs on TEventOnDecreeChange and when UIPolicyMusic, opened from a row, reports a new choice.
 */
#include "game/management/decree/UICityPolicy.h"

#include "config/tables/policies.h"
#include "core/events/EventMgr.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/UIHud.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/management/decree/DecreeEvents.h"
#include "game/management/decree/LDecreeMgr.h"
#include "game/management/decree/PolicyItem.h"
#include "game/management/decree/UIPolicyMusic.h"
#include "ui/lists/ListSettings.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame {

using RationCenter::LDecreeMgr;

UICityPolicy::UICityPolicy()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UICityPolicy::OnLoad()
{
    const std::int32_t music = XCfg::PolicyType::I().SquareMusic();
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::Policy>(), [&](const Ptr<XCfg::Policy>& row) {
        if (row->Typ != music) {
            m_DecreeCfgIdList.push_back(row->Id);
        }
    });
    m_CurMusicPolicyId = LDecreeMgr::I().CurMusicPolicy();
    // An id below 1 means that no music is chosen, and the first music decree then fills the
    // place. The last entry is thus the music one from the start, which FreshList relies on when
    // it overwrites back().
    m_DecreeCfgIdList.push_back(m_CurMusicPolicyId >= 1 ? m_CurMusicPolicyId : LDecreeMgr::FirstMusicPolicyId());

    V->List->InitListView(static_cast<int>(m_DecreeCfgIdList.size()), {this, &UICityPolicy::OnGetItemByIndex}, {},
                          std::nullopt, ItemContainerOf<PolicyItem>());
    V->OnCloseBtnClick = {this, &UICityPolicy::OnCloseClickSelf};
}

Ref<QELLoopListViewItem> UICityPolicy::OnGetItemByIndex(QELLoopListView& list, int index)
{
    if (index < 0 || index >= static_cast<int>(m_DecreeCfgIdList.size())) {
        return nullptr;
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("PolicyItem");
    if (!item) {
        return nullptr;
    }
    item->CachedRectTransform().SetSize(0, list.ViewPortWidth());
    const std::int32_t id = m_DecreeCfgIdList[index];
    XCfg::Policy::Container& table = XCfg::Policy::I();
    // An id missing from the table still yields an item, only without decree details, because Get
    // is reached only after Contains.
    if (const Ptr<PolicyItem> policy = item->LoopListItemContainer.As<PolicyItem>(); policy && table.Contains(id)) {
        policy->SetPolicyInfo(table.Get(id), {this, &UICityPolicy::OpenChangeMusic});
    }
    return item;
}

void UICityPolicy::OnRefresh()
{
    // Only a HUD that is showing is hidden and remembered. If it was already hidden, the flag
    // stays false and OnHidden does not bring it up.
    if (const Ptr<UIHud> hud = WndMgr::Get<UIHud>(); hud && hud->IsActive()) {
        m_HidHud = true;
        WndMgr::Hide<UIHud>();
    }
}

void UICityPolicy::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<TEventOnDecreeChange>(this, &UICityPolicy::FreshList);
}

void UICityPolicy::OnHidden()
{
    if (m_HidHud) {
        m_HidHud = false;
        WndMgr::Show<UIHud>();
    }
}

void UICityPolicy::FreshList()
{
    const std::int32_t music = LDecreeMgr::I().CurMusicPolicy();
    // The list keeps its length here and only the last id changes, so a redraw of the shown items
    // is enough. An id of 0 leaves the earlier entry in place.
    if (music > 0 && !m_DecreeCfgIdList.empty()) {
        m_DecreeCfgIdList.back() = music;
        m_CurMusicPolicyId = music;
    }
    if (V && V->List) {
        V->List->RefreshAllShownItem();
    }
}

void UICityPolicy::OpenChangeMusic()
{
    const Ptr<UIPolicyMusic> window = WndMgr::Show<UIPolicyMusic>();
    if (window) {
        window->SetOnChangeMusicSuccess({this, &UICityPolicy::FreshList});
    }
}

} // namespace Q7::ScriptGame
