/*
 * Runs the window that takes a building to its next level. A refresh removes the old lines, then
 * draws the title, the effects and the panel for the building's state: conditions and costs when
 * it is normal, a countdown while it is upgrading. Effect, condition and cost lines are clones of
 * templates, tracked in m_Copies so that the next refresh can remove them. Upgrade and UpgradeNow
 * check again, send their request and close the window. An update event of the same building only
 * sets a flag, and the next Update closes the window.
 */
#include "game/management/building/UIBuildingUpgrade.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/buffs.h"
#include "config/tables/buildings.h"
#include "config/tables/conditions.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "core/time/DurationFormat.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/UIHelperEx.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/BuildingUtils.h"
#include "game/management/building/BuildingFocusAudio.h"
#include "game/management/building/UIBuildingDetails.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/PlayerQueueUtil.h"
#include "net/time/GameTime.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/queue.h"
#include "script/tips/FloatTips.h"
#include "ui/UIHelper.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {
namespace {

using City::CityEntityState;
using Queue::PlayerQueueMgr;

// Finds the build queue working on this building by queue type and entity id. Null means no
// building or no such queue, and each caller checks for it.
Ptr<cspb::PlayerQueue> BuildQueueOf(const Ref<City::RBuilding>& building)
{
    return building ? PlayerQueueMgr::I().GetQueueByTypeAndUser(XCfg::QueueType::I().Build(), building->ID()) : nullptr;
}

// An empty path means the asset has no config row; RefreshCosts tests for that before it sets an
// image.
std::string AssetIcon(std::int64_t assetId)
{
    const Ptr<XCfg::Asset> asset = ConfigUtil::GetAssetConfig(assetId).first;
    return asset ? ToDisplayKeyAssetPath(asset->Displaykey, DisplayKeyType::Icon) : std::string();
}

} // namespace

UIBuildingUpgrade::UIBuildingUpgrade()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UIBuildingUpgrade::OnSetInitData()
{
    const Ptr<UIBuildingUpgradeData> data = GetData();
    m_Building = data ? data->Building : nullptr;
    // No close is pending when the window gets its data; a flag left set would shut it on its
    // first Update.
    m_NeedHide = false;
    // Uses the building set above; OnHidden ends it with the same one.
    KeepBuildingFocusAudio(m_Building, true);
}

void UIBuildingUpgrade::OnLoad()
{
    V->OnUpgradeNowClick = {this, &UIBuildingUpgrade::UpgradeNow};
    V->OnUpgradeClick = {this, &UIBuildingUpgrade::Upgrade};
    V->OnSpeedupClick = {this, [] {}};
    V->OnCloseBtnClick = {this, &UIBuildingUpgrade::OnCloseClickSelf};
    V->OnInfoBtnClick = {this, &UIBuildingUpgrade::OpenDetails};
    UpdateEnable = true;
}

void UIBuildingUpgrade::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent(this, &UIBuildingUpgrade::OnBuildingUpdate);
}

void UIBuildingUpgrade::OnShown()
{
    // OnHidden releases the camera again, so the two calls have to stay paired.
    BuildingUtils::CameraFocusOn(m_Building);
    ShowDiamondPrice();
}

void UIBuildingUpgrade::OnHidden()
{
    KeepBuildingFocusAudio(m_Building, false);
    BuildingUtils::CameraRelease();
}

void UIBuildingUpgrade::ShowDiamondPrice()
{
    const Ptr<cspb::PlayerQueue> queue = BuildQueueOf(m_Building);
    if (!queue) {
        // Without a queue there is nothing to finish, so the price is blanked rather than left at
        // an earlier value.
        V->LabDiamondNum->SetText("");
        return;
    }
    const std::int64_t price = Queue::PlayerQueueUtil::SpeedUpDiamond(*queue);
    V->LabDiamondNum->SetText(
        UIHelperEx::ColoredAssetNumString(XCfg::RssIDType::RssIDDiamond, price, Common::FormatNumberThousands(price)));
}

// The config row one level above the current one: a building at level 4 gets the row of level 5.
// Callers take null to mean that there is nothing to upgrade to.
Ptr<XCfg::BuildingLevel> UIBuildingUpgrade::TargetLevel() const
{
    if (!m_Building) {
        return nullptr;
    }
    return ConfigUtil::GetBuildingLevelRow(m_Building->CfgID(), m_Building->Level() + 1);
}

void UIBuildingUpgrade::OnRefresh()
{
    // Comes before the check for a building, so that no old lines stay when there is none.
    ClearCopies();
    if (!m_Building) {
        return;
    }
    V->Title->SetText(BuildingUtils::LevelName(m_Building->CfgID(), m_Building->Level()));
    RefreshEffects();
    RefreshStatePanels();
}

// Clones the template beside itself and switches the clone on, whatever the template's own state.
// Lines must be made through here: one that isn't in m_Copies would outlive the next refresh and
// appear twice.
Ref<Node> UIBuildingUpgrade::AddCopy(const Ref<Node>& itemTemplate)
{
    const Ref<Node> copy = UIHelper::CloneAndSetParent(itemTemplate, itemTemplate->Parent());
    copy->SetActive(true);
    m_Copies.push_back(copy);
    return copy;
}

void UIBuildingUpgrade::ClearCopies()
{
    // A refresh of an open window draws its lines anew rather than adding to them.
    for (const Ref<Node>& copy : m_Copies) {
        if (copy) {
            engine::Destroy(copy);
        }
    }
    m_Copies.clear();
}

void UIBuildingUpgrade::RefreshEffects()
{
    const Ref<City::LBuilding> logic = m_Building->Building();
    // The row of the current level goes in, and each effect comes back with both its current and
    // its next value. No result leaves the list without lines.
    const std::optional<std::vector<UpgradeEffect>> effects =
        BuildingUtils::GetUpgradeEffect(logic ? logic->BuildingLvlCfg() : nullptr);
    if (!effects) {
        return;
    }
    for (const UpgradeEffect& effect : *effects) {
        const Ref<Node> item = AddCopy(V->GoEffectItem);
        const Ptr<XCfg::Buff> buff = Cfg::RowOrNone<XCfg::Buff>(effect.BuffId);
        if (!buff) {
            continue;
        }
        const std::string name = I18nUtils::ToLocalization(buff->Name, buff);
        // Absolute buffs are shown as stored: 100 now and 120 next give "100" after the name and
        // "+20" beside it.
        if (buff->ValueType == XCfg::BuffValueType::I().Abs()) {
            UIHelper::SetText(item, "TextCurrent", Format("{0} {1}", name, effect.CurVal));
            UIHelper::SetText(item, "TextAddition", Format("+{0}", effect.NextVal - effect.CurVal));
        } else {
            // Other buffs are stored in ten-thousandths and shown as percentages. A current 1250
            // becomes 12.50%, and a next value of 1500 adds 250, shown as +2.50%.
            const double current = static_cast<double>(effect.CurVal) * 0.0001 * 100;
            const double added = static_cast<double>(effect.NextVal - effect.CurVal) * 0.0001 * 100;
            UIHelper::SetText(item, "TextCurrent", Format("{0} {1:F2}%", name, current));
            UIHelper::SetText(item, "TextAddition", Format("+{0:F2}%", added));
        }
    }
}

// Picks the panels by the state of the logic building; without one the state counts as None.
// States other than Upgrading and Normal leave the panels as they are.
void UIBuildingUpgrade::RefreshStatePanels()
{
    const Ref<City::LBuilding> logic = m_Building->Building();
    const CityEntityState state = logic ? logic->State : CityEntityState::None;
    if (state == CityEntityState::Upgrading) {
        V->GoUpgrading->SetActive(true);
        V->GoRequirement->SetActive(false);
        V->GoUpgrade->SetActive(false);
        // Finishing now is the way to hurry; the speed-up button has nothing to do yet.
        V->GoUpgradeNow->SetActive(true);
        V->GoSpeedup->SetActive(false);
        RefreshRemainingTime();
    } else if (state == CityEntityState::Normal) {
        // Each state shows its own buttons, so that an earlier state leaves none hidden. Without a queue there is
        // nothing to finish now.
        V->GoUpgrading->SetActive(false);
        V->GoRequirement->SetActive(true);
        V->GoSpeedup->SetActive(false);
        V->GoUpgrade->SetActive(true);
        V->GoUpgradeNow->SetActive(false);
        // Looked up once for both calls below, so conditions and costs speak of the same level.
        // Both return at once on null.
        const Ptr<XCfg::BuildingLevel> target = TargetLevel();
        RefreshConditions(target);
        RefreshCosts(target);
    }
}

void UIBuildingUpgrade::RefreshConditions(const Ptr<XCfg::BuildingLevel>& target)
{
    if (!target) {
        return;
    }
    // Only an unmet condition greys the buttons; with any other result they keep their normal
    // look, and Upgrade explains a refusal with a tip. The grey is set either way, so a refresh
    // also takes it off again.
    const bool grey = BuildingUtils::CanUpgrade(target) == UpgradeResult::ConditionNotMet;
    UIHelper::SetItemGrey(V->GoUpgrade, grey);
    UIHelper::SetItemGrey(V->GoUpgradeNow, grey);
    if (!grey) {
        return;
    }
    for (const Cfg::Condition& condition : target->UpgradeCondition) {
        // Conditions that are met get no line; the list names only what is missing.
        if (ConditionChecker::Check(&condition)) {
            continue;
        }
        const Ref<Node> item = AddCopy(V->GoDeficiency);
        if (condition.Name != XCfg::ConditionName::I().ConditionBuilding()) {
            D::Error("建筑升级条件必须是ConditionBuilding");
            continue;
        }
        // The condition names the needed building through two filters, its type and its level.
        // With type 10 and level 3, the icon comes from the level 3 row of building 10, and the
        // text is that building's name followed by the level text for 3.
        const Cfg::CmpExpression* type = ConditionUtil::GetFilter(condition, "cfgID");
        const Cfg::CmpExpression* level = ConditionUtil::GetFilter(condition, "level");
        if (!type || !level) {
            continue;
        }
        const auto typeId = static_cast<std::int32_t>(type->Value);
        const auto needed = static_cast<std::int32_t>(level->Value);
        const Ptr<XCfg::BuildingLevel> row = ConfigUtil::GetBuildingLevelRow(typeId, needed);
        if (!row) {
            continue;
        }
        UIHelper::SetImage(UIHelper::GetComponent<QELImage>(item, "Icon"),
                           ToDisplayKeyAssetPath(row->DisplayKey, DisplayKeyType::Icon));
        const Ptr<XCfg::Building> building = BuildingUtils::GetBuildingCfg(typeId);
        if (!building) {
            continue;
        }
        UIHelper::SetText(item, "Value",
                          I18nUtils::ToLocalization(building->Name, building) + " " +
                              LocalizationMgr::Format("LC_MENU_building_lv", needed));
    }
}

void UIBuildingUpgrade::RefreshCosts(const Ptr<XCfg::BuildingLevel>& target)
{
    if (!target) {
        return;
    }
    for (const XCfg::AssetCost& cost : target->UpgradeCost) {
        const std::int64_t held = PlayerAssetMgr::I().GetPlayerAssetNum(cost.Id);
        // Holding exactly the cost is enough: 500 held against 500 takes the Adequacy template,
        // 499 the Deficiency one. The line then shows held and needed amounts with a slash
        // between.
        const Ref<Node> item = AddCopy(held >= cost.Val ? V->GoAdequacy : V->GoDeficiency);
        const std::string icon = AssetIcon(cost.Id);
        if (icon.empty()) {
            continue;
        }
        UIHelper::SetImage(UIHelper::GetComponent<QELImage>(item, "Icon"), icon);
        UIHelper::SetText(item, "Value",
                          Common::FormatNumberThousands(held) + "/" + Common::FormatNumberThousands(cost.Val));
    }
    // The build time arrives in milliseconds and is shown in seconds on the upgrade button. It
    // stands outside the loop, so a level without costs shows its time too.
    const auto seconds = static_cast<std::int64_t>(std::ceil(BuildingUtils::RealBuildTimeMs(target) / 1000));
    UIHelper::SetText(V->GoUpgrade, "Text2", SCommon::Seconds2HMS(seconds));
}

// Called by a refresh and then on each Update while the building is upgrading, so the countdown
// and the bar need no event to move.
void UIBuildingUpgrade::RefreshRemainingTime()
{
    const Ptr<cspb::PlayerQueue> queue = BuildQueueOf(m_Building);
    if (!queue) {
        return;
    }
    const std::int64_t now = GameTime::I().Time();
    // Past its end the queue waits for the server: the time left stays at 0.
    const std::int64_t left = std::max<std::int64_t>(queue->userEndTs - now, 0);
    // Whole division cuts the rest off: 1999 ms left reads as 1 second, and the last 999 ms read
    // as 0.
    V->RemainingTime->SetText(SCommon::Seconds2HMS(left / 1000));
    // The bar counts elapsed milliseconds from the queue's start. With a start of 10000 and an end
    // of 70000 the range is 0 to 60000, and at 25000 the value is 15000, a quarter. The range is
    // set first, so that the value is placed within this queue's range.
    V->UpgradeProgress->SetMinValue(0);
    V->UpgradeProgress->SetMaxValue(static_cast<float>(queue->userEndTs - queue->userStartTs));
    V->UpgradeProgress->SetValue(static_cast<float>(now - queue->userStartTs));
}

void UIBuildingUpgrade::Update(float /*deltaTime*/)
{
    // The flag is cleared before closing, so one event asks for one close, and nothing more is
    // drawn in this call.
    if (m_NeedHide) {
        m_NeedHide = false;
        OnCloseClickSelf();
        return;
    }
    const Ref<City::LBuilding> logic = m_Building ? m_Building->Building() : nullptr;
    if (logic && logic->State == CityEntityState::Upgrading) {
        RefreshRemainingTime();
    }
}

void UIBuildingUpgrade::Upgrade()
{
    const Ptr<XCfg::BuildingLevel> target = TargetLevel();
    if (!target) {
        return;
    }
    // Checked again at the press, since assets and conditions may have changed since the buttons
    // were drawn. On a refusal the window stays open with a tip.
    const UpgradeResult result = BuildingUtils::CanUpgrade(target);
    if (result != UpgradeResult::CanUpgrade) {
        BuildingUtils::ToUpgradeTips(result);
        return;
    }
    // TargetLevel gave a row, so m_Building isn't null here. The window closes without waiting for
    // the answer.
    City::CityBuildingMgr::I().RequestUpgradeBuilding(m_Building->ID());
    OnCloseClickSelf();
}

void UIBuildingUpgrade::UpgradeNow()
{
    const Ptr<cspb::PlayerQueue> queue = BuildQueueOf(m_Building);
    if (!queue) {
        return;
    }
    // Worked out again from the queue at the press, not taken from the label. Holding exactly the
    // price is enough; with less, a message appears and the window stays open.
    const std::int64_t price = Queue::PlayerQueueUtil::SpeedUpDiamond(*queue);
    if (PlayerAssetMgr::I().GetPlayerRssNum(XCfg::RssIDType::RssIDDiamond) < price) {
        FloatTips::I().FloatMsg(LocalizationMgr::Get("LC_TIP_queue_finished_error"));
        return;
    }
    PlayerQueueMgr::I().RequestDiamondSpeedup(queue->id);
    OnCloseClickSelf();
}

void UIBuildingUpgrade::OpenDetails()
{
    const Ptr<UIBuildingDetailsData> data = New<UIBuildingDetailsData>();
    // The details get the same building, and this window isn't closed here.
    data->Building = m_Building;
    WndMgr::Show<UIBuildingDetails>(data);
}

void UIBuildingUpgrade::OnBuildingUpdate(const City::Event::TEventLCityBuildingUpdate& event)
{
    if (m_Building && event.BuildingID == m_Building->ID()) {
        // Only noted here and acted on in Update, so the window isn't closed from inside its own
        // event handler. Updates of other buildings are ignored.
        m_NeedHide = true;
    }
}

} // namespace Q7::ScriptGame
