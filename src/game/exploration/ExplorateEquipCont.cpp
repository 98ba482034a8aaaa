/*
 * Shows three paddle wheel upgrades with icons, check marks and masks, and a progress bar for how
 * many of them the player can pay for. OnLoad binds the widgets and notes which part each upgrade
 * costs. SetEquip then redraws everything on a refresh, on a paddle wheel message and when one of
 * those parts changes. In one city scene the container hides itself at load and neither listens
 * nor redraws.
 */
#include "game/exploration/ExplorateEquipCont.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/ExplorationTips.h"
#include "game/hud/tips/UITips.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/exploration.h"

#include <algorithm>

namespace Q7::ScriptGame::Exploration {
namespace {

// Slot 0 stands for this level, so slots 0, 1 and 2 show the costs of levels 2, 3 and 4.
constexpr int kFirstLevel = 2;

Ptr<XCfg::BuildingLevel> WheelLevel(int level)
{
    return ConfigUtil::GetBuildingLevelRow(XCfg::BuildingIDType::PaddleWheel, level);
}

void Show(const Ref<Node>& node, bool isShown)
{
    // Hides by scale, so the node stays active while it cannot be seen.
    if (node) {
        node->SetLocalScale(isShown ? Vector3::One : Vector3::Zero);
    }
}

} // namespace

void ExplorateEquipCont::OnLoad(const Ptr<UIData>& /*data*/)
{
    // Decided once at load. Later methods test the flag because the widget lists and click
    // handlers are not set up in that scene.
    m_IsHiddenHere = QEL::GameSceneMgr::I().CurrentLevelScene() == "Q7_City_02";
    if (m_IsHiddenHere) {
        V->GoRoot->SetActive(false);
        return;
    }
    m_EquipIcons = {V->Equip1, V->Equip2, V->Equip3};
    m_CheckImgs = {V->Check1, V->Check2, V->Check3};
    m_EquipMasks = {V->Mask1, V->Mask2, V->Mask3};
    V->OnEquip1Click = {this, [this] { OnEquipClick(0); }};
    V->OnEquip2Click = {this, [this] { OnEquipClick(1); }};
    V->OnEquip3Click = {this, [this] { OnEquipClick(2); }};
    V->OnExplorateProgress_0Click = {this, &ExplorateEquipCont::OnExplorateProgressClick};
    for (int level = kFirstLevel; level < kFirstLevel + kUpgrades; ++level) {
        const Ptr<XCfg::BuildingLevel> row = WheelLevel(level);
        // The first cost entry alone identifies the upgrade; a level without a row or a cost is
        // left out of the map.
        if (row && !row->UpgradeCost.empty()) {
            m_PaddleWheelIDToLevel[row->UpgradeCost.front().Id] = level;
        }
    }
}

void ExplorateEquipCont::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    SetEquip();
}

void ExplorateEquipCont::OnRegisterEvents()
{
    if (m_IsHiddenHere) {
        return;
    }
    MessageMgr::RegisterMsg(this, &ExplorateEquipCont::OnPaddleWheelsNtf);
    QEL::EventMgr::I().RegisterEvent(this, &ExplorateEquipCont::OnAssetChange);
}

void ExplorateEquipCont::StopListening()
{
    MessageMgr::UnregisterMsg(this);
    QEL::EventMgr::I().UnregisterEvent(this);
}

void ExplorateEquipCont::OnHidden()
{
    StopListening();
}

void ExplorateEquipCont::OnDestroyed()
{
    StopListening();
    // SetEquip tests this pointer, so a call after destruction does nothing.
    V = nullptr;
}

bool ExplorateEquipCont::SetPaddleEquipInfo(int index, int levelOffset)
{
    const Ptr<XCfg::BuildingLevel> row = WheelLevel(index + levelOffset);
    // A missing level or one without a cost counts as not payable and leaves the slot's widgets as
    // they were.
    if (!row || row->UpgradeCost.empty()) {
        return false;
    }
    const int64_t part = row->UpgradeCost.front().Id;
    const auto [asset, kind] = ConfigUtil::GetAssetConfig(part);
    if (asset && m_EquipIcons[static_cast<size_t>(index)]) {
        QEL::ResourceMgr::LoadImage(m_EquipIcons[static_cast<size_t>(index)],
                                    QEL::ToDisplayKeyAssetPath(asset->Displaykey, QEL::DisplayKeyType::Icon));
    }
    // The check mark looks at the whole cost, the mask only at whether the player has none of the
    // first part. With a single cost of 5, owning 0 shows the mask, 3 shows neither and 5 shows
    // the check mark.
    const bool canPay = PlayerAssetMgr::I().CheckEnoughAsset(row->UpgradeCost);
    Show(m_CheckImgs[static_cast<size_t>(index)], canPay);
    Show(m_EquipMasks[static_cast<size_t>(index)], PlayerAssetMgr::I().GetPlayerAssetNum(part) <= 0);
    return canPay;
}

void ExplorateEquipCont::SetEquip()
{
    if (!V || m_IsHiddenHere) {
        return;
    }
    // Counted afresh on each redraw, since upgrades can become payable or stop being so.
    m_Affordable = 0;
    for (int i = 0; i < kUpgrades; ++i) {
        m_Affordable += SetPaddleEquipInfo(i, kFirstLevel) ? 1 : 0;
    }
    // The cast comes before the division, as whole numbers would give 0 for one or two upgrades.
    // Two of three fill about 0.67 of the bar, beside the text 2/3.
    V->ExplorateProgress->SetFillAmount(std::clamp(static_cast<float>(m_Affordable) / kUpgrades, 0.0F, 1.0F));
    V->ProgressText->SetText(Format("{0}/3", m_Affordable));
}

void ExplorateEquipCont::OnPaddleWheelsNtf(const cspb::PaddleWheelsNtf& ntf)
{
    ExplorationMgr::I().UpdateOrAddPaddleWheels(ntf);
    SetEquip();
}

void ExplorateEquipCont::OnAssetChange(const TEventPlayerAssetChange& event)
{
    // One matching part is enough for a full redraw; changes to other assets are passed over.
    if (std::ranges::any_of(event.ChangeAssets, [this](const Ptr<cspb::Asset>& asset) {
            return asset && m_PaddleWheelIDToLevel.contains(asset->ID);
        })) {
        SetEquip();
    }
}

void ExplorateEquipCont::OnEquipClick(int index)
{
    const Ptr<XCfg::BuildingLevel> row = WheelLevel(index + kFirstLevel);
    const Ref<QELImage>& icon = m_EquipIcons[static_cast<size_t>(index)];
    // The row is looked up again at the click, and without a cost or an icon to place the tip by,
    // nothing opens.
    if (row && !row->UpgradeCost.empty() && icon) {
        TipsMgr::I().ShowItemTips(row->UpgradeCost.front().Id, icon->GetNode()->GetComponent<RectTransform>(), -1);
    }
}

void ExplorateEquipCont::OnExplorateProgressClick()
{
    Tip(QEL::LocalizationMgr::ToLocalization("LC_EXPLORE_exploration_confirm_tip_12"));
}

} // namespace Q7::ScriptGame::Exploration
