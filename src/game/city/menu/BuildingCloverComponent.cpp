/*
 * Shows and updates the ring of operation buttons around one city building. The state of the
 * building decides the buttons: fixed sets while it is being placed, and otherwise those that
 * BuildingCloverUtils finds for it. Selection and state changes open or close the ring, while a
 * change of position moves the open widget and renews its buttons if their enabling changed. The
 * ring is known by the widget id m_Clover, which stays set after closing, so code that touches the
 * widget asks IsOpened first.
 */
#include "game/city/menu/BuildingCloverComponent.h"

#include "config/tables/buildings.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/input/CityEntityInteractMgr.h"
#include "game/city/menu/BuildingCloverUtils.h"
#include "game/city/menu/CloverPresenter.h"
#include "game/guide/GuideModel.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/BuildingUtils.h"
#include "ui/helpers/Listeners.h"

#include <algorithm>

namespace Q7::ScriptGame::City {

namespace {

// There is one ring style for each number of buttons, so the size of the style table is also the
// most that can show.
constexpr size_t kMaxButtons = WidgetRgsConf::Clovers.size();

CloverOperate Button(int32_t id, bool enable, bool autoClose)
{
    return {.CfgID = id, .EnitytOperate = BuildingCloverUtils::OperateOf(id), .Enable = enable, .AutoClose = autoClose};
}

// Lists of different length or order count as different. The operation and AutoClose are not
// compared: cancel and confirm both enabled differs from the same pair with confirm disabled,
// which is the change a moving building brings.
bool SameEnabling(const CloverOperates& shown, const CloverOperates& now)
{
    return std::ranges::equal(shown, now, [](const CloverOperate& a, const CloverOperate& b) {
        return a.CfgID == b.CfgID && a.Enable == b.Enable;
    });
}

} // namespace

BuildingCloverComponent::BuildingCloverComponent()
{
    using Ids = XCfg::BuildingBtnType;
    // The four sets are built once and picked from while placing. A spot that is not buildable
    // disables confirm but keeps it in its place, so the ring has the same shape on either kind of
    // spot.
    m_CloverPlaceable = {Button(Ids::BtnCancel, true, true), Button(Ids::BtnConfirm, true, true)};
    m_CloverNotPlaceable = {Button(Ids::BtnCancel, true, true), Button(Ids::BtnConfirm, false, true)};
    m_CloverPlaceableWithRotate = {Button(Ids::BtnCancel, true, true), Button(Ids::BtnConfirm, true, true),
                                   Button(Ids::BtnRotate, true, false)};
    m_CloverNotPlaceableWithRotate = {Button(Ids::BtnCancel, true, true), Button(Ids::BtnConfirm, false, true),
                                      Button(Ids::BtnRotate, true, false)};
}

// Nothing comes back without a record or in state None, while an empty list means that the state
// has no button to offer; callers treat both as no menu.
std::optional<CloverOperates> BuildingCloverComponent::CloverOperates() const
{
    if (!L || L->State == CityEntityState::None) {
        return std::nullopt;
    }
    if (L->State == CityEntityState::Placing) {
        const bool buildable = CityBlockMgr::I().IsBuildable(L->PlaceInfo, nullptr);
        const Ptr<XCfg::Building> row = BuildingUtils::GetBuildingCfg(L->CfgID());
        // A building without a config row gets no rotate button.
        const bool rotate = row && row->Rotate == 1;
        if (rotate) {
            return buildable ? m_CloverPlaceableWithRotate : m_CloverNotPlaceableWithRotate;
        }
        return buildable ? m_CloverPlaceable : m_CloverNotPlaceable;
    }
    return BuildingCloverUtils::GetCloverOperates(*L);
}

// Returns before RemoveClover when there is no button, so a ring already open then stays. Inside
// this class the list type is written City::CloverOperates, because the method of the same name
// hides it.
void BuildingCloverComponent::CreateOrUpdateClover(const std::optional<City::CloverOperates>& operates)
{
    const std::optional<City::CloverOperates> buttons = operates ? operates : CloverOperates();
    if (!buttons || buttons->empty()) {
        return;
    }
    RemoveClover();
    OpenClover(*buttons);
}

// Overwrites m_Clover, so an earlier ring has to be closed first or its id is lost;
// CreateOrUpdateClover does that.
void BuildingCloverComponent::OpenClover(const City::CloverOperates& operates)
{
    if (operates.empty()) {
        return;
    }
    // The ring has at most five places: the first five buttons show.
    const Ptr<CloverPresenter::Para> para = New<CloverPresenter::Para>();
    para->TargetId = L ? L->ID() : 0;
    para->Operates.assign(operates.begin(),
                          operates.begin() + static_cast<std::ptrdiff_t>(std::min(operates.size(), kMaxButtons)));
    // Styles are indexed from 0, so three buttons take entry 2. The early return on an empty list
    // keeps the index from wrapping below zero.
    const std::string style(WidgetRgsConf::Clovers.at(para->Operates.size() - 1));
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    m_Clover = widgets.Open<CloverPresenter>(GetCloverPos(), style, para, WidgetCategory::City, JumpAnim());
    widgets.SetSurroundTarget(m_Clover, FootprintCentre());
    const Ref<Node> go = widgets.GetBubbleGameObject(m_Clover);
    const Ref<Node> root = go ? go->Find("Root") : Ref<Node>();
    // Taps outside the ring are listened for just when the widget has its Root rect by now;
    // otherwise no listener is registered.
    if (const Ref<engine::RectTransform> rect = root ? root->GetComponent<engine::RectTransform>() : nullptr) {
        QEL::UI::UIHelper::RegisterClickEmpty(this, rect,
                                              {this, [this](Vector2 position) { OnClickCloverEmpty(position); }});
    }
}

void BuildingCloverComponent::RemoveClover()
{
    // The listener is registered under this component and not under the widget, so closing the
    // ring has to remove it as well.
    QEL::UI::UIHelper::UnRegisterClickEmpty(this);
    UnifyWidgetMgr::I().Close(m_Clover, false);
}

void BuildingCloverComponent::RefreshCloverOperate()
{
    if (UnifyWidgetMgr::I().IsOpened(m_Clover)) {
        UnifyWidgetMgr::I().SetPos(m_Clover, GetCloverPos());
    }
}

Vector3 BuildingCloverComponent::FootprintCentre() const
{
    if (!L) {
        return {};
    }
    Vector3 centre = L->PlaceInfo.CenterPosition();
    centre.y = 0;
    return centre;
}

// Starts from the footprint's corner at the far end of x and z and shifts both by the same offset.
// For a start of 10 and a width of 3, x is 14 while placing, 12 otherwise and 10 for the city
// hall.
Vector3 BuildingCloverComponent::GetCloverPos() const
{
    if (!L) {
        return {};
    }
    const base::RectInt area = L->PlaceInfo.AreaRect();
    const bool placing = L->State == CityEntityState::Placing;
    float offset = placing ? 1.0f : -1.0f;
    if (!placing && L->CfgID() == XCfg::BuildingIDType::CityHall) {
        offset = -3.0f;
    }
    return {static_cast<float>(L->PlaceInfo.StartX + area.width) + offset, 0,
            static_cast<float>(L->PlaceInfo.StartZ + area.height) + offset};
}

void BuildingCloverComponent::OnTappedAgain()
{
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    if (!widgets.IsOpened(m_Clover)) {
        return;
    }
    if (auto* presenter = dynamic_cast<CloverPresenter*>(widgets.GetWidget(m_Clover))) {
        presenter->JudgeAgain();
    }
}

// A ring shown in another state, such as the one of a building being placed, stays open.
void BuildingCloverComponent::TryHideClover()
{
    if (L && L->State == CityEntityState::Normal) {
        RemoveClover();
    }
}

void BuildingCloverComponent::OnSelected(bool isSelect, bool isClick)
{
    // A selection change that does not come from a click neither opens nor closes the ring.
    if (!R || R->IgnoreSelect() || !isClick) {
        return;
    }
    if (!isSelect) {
        m_IsSelected = false;
        RemoveClover();
        return;
    }
    // Without buttons the building is not marked as selected here, so IsSelected speaks of a
    // selection that had a menu to show.
    const std::optional<City::CloverOperates> operates = CloverOperates();
    if (operates && !operates->empty()) {
        m_IsSelected = true;
        CreateOrUpdateClover(operates);
    }
}

void BuildingCloverComponent::OnEntityStateChange(CityEntityState curr, CityEntityState prev)
{
    if (curr == CityEntityState::Placing) {
        // The buttons are chosen by the state in L and not by curr, so L has to be in Placing
        // already when this is called.
        CreateOrUpdateClover();
    } else if (prev == CityEntityState::Placing) {
        RemoveClover();
    }
}

void BuildingCloverComponent::OnPositionChanged()
{
    if (!L || L->State != CityEntityState::Placing) {
        return;
    }
    const std::optional<City::CloverOperates> operates = CloverOperates();
    if (!operates || operates->empty()) {
        return;
    }
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    if (!widgets.IsOpened(m_Clover)) {
        return;
    }
    widgets.SetPos(m_Clover, GetCloverPos());
    widgets.SetSurroundTarget(m_Clover, FootprintCentre());
    // The confirm button follows the spot: grey where the building cannot stand, as a confirm left enabled there sent
    // a request bound to fail and dropped the building being placed. The menu stays the same widget.
    auto* presenter = dynamic_cast<CloverPresenter*>(widgets.GetWidget(m_Clover));
    const Ptr<CloverPresenter::Para> para = presenter ? presenter->CurrentPara() : nullptr;
    // Refreshed just when a button's enabling differs, so a move from one buildable spot to
    // another changes the position alone.
    if (para && !SameEnabling(para->Operates, *operates)) {
        presenter->RefreshOperates(*operates);
    }
}

void BuildingCloverComponent::OnDestroy()
{
    // The outside-tap listener captures this component, so it must be gone before the component
    // is.
    RemoveClover();
}

void BuildingCloverComponent::OnClickCloverEmpty(Vector2 screenPosition)
{
    // The tutorial closes the ring itself.
    if (Guide::GuideModel::I().HasForceGuide()) {
        return;
    }
    CityEntityInteractMgr& input = CityEntityInteractMgr::I();
    const Ref<RCityEntity> hit = input.GetEntityByScreenPos(screenPosition);
    // A tap on this same building keeps the ring. While placing, the ray lookup prefers the entity
    // being placed, so a tap on it counts as its own even with another building in front.
    if (!hit || !L || hit->ID() != L->ID()) {
        input.SelectEntity(R, false);
    }
}

} // namespace Q7::ScriptGame::City
