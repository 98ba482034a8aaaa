/*
 * Maps the state of a city entity to one widget above it: a progress bubble for running work, an
 * icon with text for waiting or ready work, nothing for other states. Every refresh goes through
 * ChangBubble, which closes the old widget before it opens another, so m_BubbleId is the only
 * record of what is on screen and 0 means none. Destroying and unloading both end in CloseBubble.
 */
#include "game/city/building/BuildingBubbleComponent.h"

#include "core/localization/LocalizationMgr.h"
#include "core/time/TimeUtil.h"
#include "game/city/entity/LCityEntity.h"
#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"

namespace Q7::ScriptGame::City {
namespace {

// In these offsets x is the shift along both ground axes and y is the height.
const Vector2 kDefaultOffset(0.0F, 0.8F);

} // namespace

BuildingBubbleComponent::BuildingBubbleComponent()
{
    m_SizeToOffset = {{5, Vector2(0.5F, 1.0F)}, {12, Vector2(2.5F, 3.0F)}};
}

void BuildingBubbleComponent::OnEntityInfoChanged()
{
    RefreshEntityBubble();
}

void BuildingBubbleComponent::OnDestroy()
{
    CloseBubble();
}

void BuildingBubbleComponent::OnUnload()
{
    CloseBubble();
}

void BuildingBubbleComponent::RefreshEntityBubble()
{
    if (L) {
        ChangBubble(L->State);
    }
}

Vector3 BuildingBubbleComponent::BubblePosition() const
{
    // The width has to match a key exactly. A start of (10, 20) with width 5 gives (10.5, 1.0,
    // 20.5); a width of 6 takes the default and gives (10.0, 0.8, 20.0). L is dereferenced
    // unchecked, so callers make sure it is set.
    const auto found = m_SizeToOffset.find(L->PlaceInfo.AreaRect().width);
    const Vector2 offset = found == m_SizeToOffset.end() ? kDefaultOffset : found->second;
    return {static_cast<float>(L->PlaceInfo.StartX) + offset.x, offset.y,
            static_cast<float>(L->PlaceInfo.StartZ) + offset.x};
}

void BuildingBubbleComponent::ChangBubble(CityEntityState state)
{
    // Closing comes before any check, so a state without a bubble, or a lost entity, also removes
    // the old one.
    CloseBubble();
    if (!L) {
        return;
    }
    const Vector3 position = BubblePosition();
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    const auto icon = [](BubbleIconDisplayKey key) { return static_cast<int32_t>(key); };
    switch (state) {
    case CityEntityState::Build:
    case CityEntityState::Upgrading:
    case CityEntityState::Repairing: {
        const auto para = New<UnifyProgressBubbleNumTxt::Para>();
        para->Icon = icon(state == CityEntityState::Repairing ? BubbleIconDisplayKey::PaddleRepair
                                                              : BubbleIconDisplayKey::Upgrade);
        para->TargetId = L->ID();
        para->FormatFunc = [](int64_t seconds) { return TimeUtil::FormatTimeHms(seconds); };
        m_BubbleId = widgets.Open<UnifyProgressBubbleNumTxt>(position, std::string(WidgetRgsConf::BuildUpgrade), para,
                                                             WidgetCategory::City);
        break;
    }
    case CityEntityState::WorkerPreparing:
    case CityEntityState::UpgradePreparing:
    case CityEntityState::ReadyToBuild:
    case CityEntityState::UpgradeReady: {
        // All four states share one text; only the icon tells ready from still waiting.
        const bool ready = state == CityEntityState::ReadyToBuild || state == CityEntityState::UpgradeReady;
        const auto para = New<UnifyIconTxtBubble::Para>();
        para->Icon = icon(ready ? BubbleIconDisplayKey::Building : BubbleIconDisplayKey::WorkerPreparing);
        para->Txt = LocalizationMgr::Get("LC_MENU_worker_waiting");
        m_BubbleId = widgets.Open<UnifyIconTxtBubble>(position, "", para, WidgetCategory::City);
        break;
    }
    default:
        // Returns instead of breaking, because no widget was opened and the call after the switch
        // needs a valid id.
        return;
    }
    widgets.SetSurroundTarget(m_BubbleId, L->PlaceInfo.CenterPosition());
}

void BuildingBubbleComponent::CloseBubble()
{
    // The id is reset after closing, so unload and destroy may come in either order, or both,
    // without closing twice.
    if (m_BubbleId != 0) {
        UnifyWidgetMgr::I().Close(m_BubbleId, false);
        m_BubbleId = 0;
    }
}

} // namespace Q7::ScriptGame::City
