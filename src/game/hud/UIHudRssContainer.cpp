/*
 * Shows the player's food, wood and diamonds, the fill of the food store and a warning when food
 * is running out. PlayerAssetMgr holds the true amounts, m_PlayerRss the ones on screen, and
 * m_AssetVariation the differences still to be played out. A change event only adds to the
 * differences; UpdatePlayerAssetByTime then moves the shown amounts step by step and ends by
 * copying the true ones. A full notice or a new showing copies them at once. The store's capacity
 * and the remaining days come through hooks that may be unset, and their parts of the bar are then
 * left alone.
 */
#include "game/hud/UIHudRssContainer.h"

#include "config/tables/assets.h"
#include "config/tables/constants.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/text/NumberFormat.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/components/UIFlipDigits.h"
#include "game/management/LRationCenterMgr.h"
#include "game/management/inventory/UIRssInventory.h"
#include "game/management/ration/UIPopMenuSelect.h"
#include "online/platform/AppInfos.h"
#include "protocol/messages/asset.h"
#include "script/settings/DisplayKeyID.h"
#include "script/settings/ModuleSwitch.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Q7::ScriptGame {

using QEL::Common::FormatNumberThousands;
using XCfg::RssIDType;

// The result is not capped: 50 of 200 gives 0.25, but 250 of 200 gives 1.25. A store with no
// capacity counts as full if there is any food and as empty otherwise, which avoids dividing by
// zero.
float UIHudRssContainer::FoodRatio(std::int64_t food, std::int64_t capacity)
{
    if (capacity == 0) {
        return food > 0 ? 1.0f : 0.0f;
    }
    return static_cast<float>(food) / static_cast<float>(capacity);
}

int UIHudRssContainer::FoodStatusKey(float ratio)
{
    // As the smallest positive float, this turns each "less than" test into "at most": a ratio of
    // exactly 0.3f is still a shortage and exactly 0.6f still normal, while 0.45 passes the first
    // test and stops at the second.
    constexpr float epsilon = std::numeric_limits<float>::denorm_min();
    if (ratio - 0.3f < epsilon) {
        return DisplayKeyID::FoodStorageStatusShortage;
    }
    if (ratio - 0.6f < epsilon) {
        return DisplayKeyID::FoodStorageStatusNormal;
    }
    return DisplayKeyID::FoodStorageStatusFull;
}

void UIHudRssContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnDiamondBarClick = {this, [] {}};
    V->OnFoodBarClick = {this, [] { WndMgr::Show<UIRssInventory>(); }};
    V->OnWoodBarClick = {this, [] { WndMgr::Show<UIRssInventory>(); }};
    V->OnFoodAlertClick = {this, [] { WndMgr::Show<UIPopMenuSelect>(); }};
    // In a debug build the diamond's add button shows, and switches the GM tools on and off.
    V->DiamondAdd->SetActive(QEL::AppInfos::IsDebug());
    V->OnDiamondAddClick = {this, [] {
                                // Checked again on the tap, so the switch cannot be flipped
                                // outside a debug build even if the button is visible.
                                if (QEL::AppInfos::IsDebug()) {
                                    ScriptCore::ModuleSwitch::Set(
                                        ScriptCore::SwitchKey::GmSystemEnable,
                                        !ScriptCore::ModuleSwitch::Get(ScriptCore::SwitchKey::GmSystemEnable));
                                }
                            }};
    // Fills the shown amounts before the first refresh draws them.
    InitPlayerAsset();
    InitFoodAlert();
}

void UIHudRssContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    UpdatePlayerAsset();
}

void UIHudRssContainer::OnRegisterEvents()
{
    EventMgr& events = EventMgr::I();
    // This event makes the bar copy all amounts afresh, while the change event below carries only
    // differences, which are played out over time.
    events.RegisterEvent<TEventPlayerAssetNtf>(this, &UIHudRssContainer::OnPlayerAssetUpdate);
    events.RegisterEvent(this, &UIHudRssContainer::OnPlayerAssetChange);
    // A new or upgraded building can change the food store, which the bar's fill shows.
    events.RegisterEvent<City::Event::TEventLCityBuildingCreate>(this, &UIHudRssContainer::UpdatePlayerAsset);
    events.RegisterEvent<City::Event::TEventLCityBuildingUpdate>(this, &UIHudRssContainer::UpdatePlayerAsset);
    events.RegisterEvent<TEventOnRationDataChange>(this, &UIHudRssContainer::UpdateFoodAlert);
}

void UIHudRssContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    // Hidden, the bar heard no changes: what it still has to show is stale, and the true amounts are known.
    m_AssetVariation.clear();
    OnPlayerAssetUpdate();
}

void UIHudRssContainer::OnDestroyed()
{
    if (V) {
        V->OnDiamondBarClick = {};
        V->OnFoodBarClick = {};
        V->OnWoodBarClick = {};
        V->OnDiamondAddClick = {};
        V->OnFoodAlertClick = {};
    }
    m_FlipComp = nullptr;
}

// Overwrites the shown amount of each asset the manager lists; other entries keep their value.
void UIHudRssContainer::InitPlayerAsset()
{
    for (const Ptr<cspb::Asset>& asset : PlayerAssetMgr::I().GetPlayerAsset()) {
        m_PlayerRss[asset->ID] = asset->val;
    }
}

std::int64_t UIHudRssContainer::Shown(std::int64_t rssId) const
{
    return m_PlayerRss.GetOr(rssId, 0);
}

Ref<Node> UIHudRssContainer::CountNode(std::int64_t rssId) const
{
    if (!V) {
        return nullptr;
    }
    const Ref<QELText>* count = rssId == RssIDType::RssIDFood      ? &V->FoodCount
                                : rssId == RssIDType::RssIDWood    ? &V->WoodCount
                                : rssId == RssIDType::RssIDDiamond ? &V->DiamondCount
                                                                   : nullptr;
    // The first test covers a resource without a counter on the bar, the second a counter whose
    // text is not bound.
    return count && *count ? (*count)->GetNode() : nullptr;
}

void UIHudRssContainer::UpdatePlayerAsset()
{
    if (!V) {
        return;
    }
    const std::int64_t food = Shown(RssIDType::RssIDFood);
    V->FoodCount->SetText(FormatNumberThousands(food));
    V->WoodCount->SetText(FormatNumberThousands(Shown(RssIDType::RssIDWood)));
    V->DiamondCount->SetText(FormatNumberThousands(Shown(RssIDType::RssIDDiamond)));

    // Both an unset hook and an empty answer mean that the capacity is unknown. The counts are
    // already written by then, and the fill and its icon keep their last look.
    const std::optional<std::int64_t> capacity = FoodStorageCapacity ? FoodStorageCapacity() : std::nullopt;
    if (!capacity) {
        return;
    }
    const float ratio = FoodRatio(food, *capacity);
    ResourceMgr::LoadImage(V->FoodProgressStatus, ToDisplayKeyAssetPath(FoodStatusKey(ratio), DisplayKeyType::Icon),
                           true);
    // The icon is chosen from the raw ratio, but the slider gets at most 1, as an overfull store
    // gives more.
    V->FoodProgress->SetValue(std::clamp(ratio, 0.0f, 1.0f));
}

void UIHudRssContainer::OnPlayerAssetChange(const TEventPlayerAssetChange& event)
{
    bool food = false;
    for (const Ptr<cspb::Asset>& change : event.ChangeAssets) {
        // Differences add up per resource: +100 and then +50 before any tick leaves 150 to play
        // out. The time below starts anew for all of them.
        m_AssetVariation[change->ID] += change->val;
        food = food || change->ID == RssIDType::RssIDFood;
    }
    m_AssetVariationLerpTime = kLerpTime;
    if (food) {
        UpdateFoodAlert();
    }
}

// Each call moves the share deltaTime / time left of what remains, which keeps the speed even.
// With 100 to add, 1 left on the clock and ticks of 0.25, the first step is a quarter of 100 and
// the second a third of 75, so both add 25.
void UIHudRssContainer::UpdatePlayerAssetByTime(float deltaTime)
{
    if (!V || !IsActive() || m_AssetVariation.empty()) {
        return;
    }
    if (m_AssetVariationLerpTime <= 0) {
        // Steps are cut to whole numbers, so the shown amounts can end slightly off. Copying the
        // true ones settles that, and the emptied map stops further ticks.
        InitPlayerAsset();
        UpdatePlayerAsset();
        m_AssetVariation.clear();
        return;
    }
    const float t = std::clamp(deltaTime / m_AssetVariationLerpTime, 0.0f, 1.0f);
    // Collected here and applied after the loop, so that the map is not changed while it is being
    // walked.
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    for (const auto& [id, variation] : m_AssetVariation) {
        std::int64_t* shown = m_PlayerRss.Find(id);
        // A resource not shown so far has nothing to count up from; it gets its amount from the
        // final copy.
        if (!shown) {
            continue;
        }
        if (variation >= 1) {
            const auto step = static_cast<std::int64_t>(static_cast<float>(variation) * t);
            *shown += step;
            steps.emplace_back(id, -step);
        } else {
            // Works on the positive size and flips the signs: -10 at a t of 0.25 gives a step of
            // 2, so the shown amount drops by 2 and -8 remains.
            const auto step = static_cast<std::int64_t>(static_cast<float>(-variation) * t);
            *shown -= step;
            steps.emplace_back(id, step);
        }
    }
    for (const auto& [id, step] : steps) {
        m_AssetVariation[id] += step;
    }
    m_AssetVariationLerpTime -= deltaTime;
    UpdatePlayerAsset();
}

void UIHudRssContainer::OnPlayerAssetUpdate()
{
    InitPlayerAsset();
    UpdatePlayerAsset();
    UpdateFoodAlert();
}

int UIHudRssContainer::ReadRemainDays()
{
    return FoodRemainDays ? FoodRemainDays() : 0;
}

void UIHudRssContainer::InitFoodAlert()
{
    m_FlipComp = V->GoRemainDays ? V->GoRemainDays->GetComponentInChildren<UIFlipDigitsComp>(true) : nullptr;
    // Without the hook, ReadRemainDays would answer 0, which would look like food running out
    // today.
    if (!m_FlipComp || !FoodRemainDays) {
        return;
    }
    const int days = ReadRemainDays();
    m_FlipComp->Init(days);
    // The limit itself still warns: with a limit of 3, 3 days show the alert and 4 hide it.
    V->GoFoodAlert->SetActive(XCfg::ConstCity::I().FoodRemainShowDays() >= days);
}

void UIHudRssContainer::UpdateFoodAlert()
{
    if (!m_FlipComp || !FoodRemainDays) {
        return;
    }
    // The digits get their new target first, because hiding the alert waits for them to stop
    // turning.
    m_FlipComp->SetTargetNum(ReadRemainDays());
    UpdateFoodAlertVisible();
}

// Shows the alert at once but hides it late, so the player sees the digits reach their new number.
// The caller does not wait for the task.
Task<> UIHudRssContainer::UpdateFoodAlertVisible()
{
    const int threshold = XCfg::ConstCity::I().FoodRemainShowDays();
    const Ref<Node> alert = V ? Ref<Node>(V->GoFoodAlert) : nullptr;
    if (!alert) {
        co_return;
    }
    const int days = ReadRemainDays();
    if (days > threshold && alert->ActiveSelf()) {
        // The wait holds its own copy of the digits' reference and also ends if they are gone. The
        // alert is tested again afterwards, since it may have gone in the meantime too.
        co_await engine::WaitUntil([flip = m_FlipComp] { return !flip || !flip->IsFliping(); });
        // The days may have dropped again while the digits turned.
        if (alert && ReadRemainDays() > threshold) {
            alert->SetActive(false);
        }
    } else if (days <= threshold && !alert->ActiveSelf()) {
        alert->SetActive(true);
    }
}

} // namespace Q7::ScriptGame
