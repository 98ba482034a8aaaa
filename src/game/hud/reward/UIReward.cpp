/*
 * Shows a list of rewards in a panel and, when its background is tapped, sends them flying to the
 * HUD. `Start` fills the cells and begins the reveal, and can run again on an open panel. A tap
 * counts only after the reveal has finished; it plays the hiding, launches the flights and closes
 * the window. `m_StartCount` tells the waiting tap handler whether the panel was restarted
 * meanwhile.
 */
#include "game/hud/reward/UIReward.h"

#include "core/localization/LocalizationMgr.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/RewardAnimCtrl.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "protocol/messages/common.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

#include <utility>

namespace Q7::ScriptGame::Reward {

using FlyIcon::FlyIconMgr;

UIReward::UIReward()
{
    SyncLoad = true;
}

void UIReward::OnLoad()
{
    m_AnimCtrl = gameObject->GetComponent<RewardAnimCtrl>();
    V->GoItemTemplate->SetActive(false);
    V->LabDesc->SetText("[-1#" + LocalizationMgr::Get("LC_MENU_reward_desc") + "]");
    // The handler is a coroutine whose task nobody awaits, so its result is dropped explicitly.
    V->OnBgClick = {this, [this] { static_cast<void>(OnBgClickAsync()); }};
}

void UIReward::Start(std::vector<Ptr<cspb::IDVal>> rewards)
{
    ++m_StartCount;
    m_Rewards = std::move(rewards);
    // The template is the first cell, so that the cells stand under the list in the order of the rewards.
    UIHelper::SetItemList(m_Rewards, V->GoItemTemplate, m_Items, &UIReward::OnSetItem, true);
    // The cells must be filled before the reveal starts, because `ShowItems` hides the existing
    // cells and reveals them by index.
    if (m_AnimCtrl) {
        m_AnimCtrl->ShowItems(static_cast<int>(m_Rewards.size()));
    }
    m_Showing = true;
}

void UIReward::OnSetItem(const Ref<Node>& item, const Ptr<cspb::IDVal>& asset)
{
    // The item component sits on the cell's first child, the same node that the reveal animates.
    const Ref<UIItemComponent> cell =
        item && item->ChildCount() > 0 ? item->GetChild(0)->GetComponent<UIItemComponent>() : nullptr;
    if (cell && asset) {
        cell->SetItem(asset->id, asset->val);
    }
}

Task<> UIReward::OnBgClickAsync()
{
    if (!m_Showing || !m_AnimCtrl || !m_AnimCtrl->IsFinish()) {
        co_return;
    }
    // Cleared before the first wait, so a second tap during the waits returns early and launches
    // nothing.
    m_Showing = false;
    m_AnimCtrl->HideItems();
    // What flies is what the tap closed: a notification during the waits restarts the panel with other rewards.
    const int opening = m_StartCount;
    std::vector<std::pair<Ptr<cspb::IDVal>, Vector3>> flights;
    for (std::size_t index = 0; index < m_Rewards.size() && index < m_Items.size(); ++index) {
        // Rewards and positions are copied now, since a restart during the wait would replace the
        // list and refill the cells.
        flights.emplace_back(m_Rewards[index], m_Items[index]->Position());
    }
    co_await Delay(0.15);
    for (const auto& [reward, position] : flights) {
        FlyIconMgr::I().ShowFromUI(reward, position);
    }
    co_await Delay(0.1);
    // If the tap saw a count of 3 and a notification made it 4, the panel now shows newer rewards
    // and stays open.
    if (m_StartCount == opening) {
        UI::WndMgr::Hide<UIReward>();
    }
}

} // namespace Q7::ScriptGame::Reward
