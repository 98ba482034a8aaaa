/*
 * Puts the ration centre on screen and turns its buttons into streams, leaving the content to
 * UIRationCenterLogic. Clicks pass through the subjects to the logic, which opens other windows,
 * while the Set methods carry its texts, icons and values back. The hall's sound and the camera's
 * focus are taken as the window opens, and OnHidden gives both back. OnLoad has to run before the
 * indexed slot setters, as it fills the arrays they write through.
 */
#include "game/management/ration/UIRationCenter.h"

#include "config/tables/buildings.h"
#include "engine/scene/Node.h"
#include "game/audio/CityAudioModule.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/RCityEntity.h"
#include "game/management/BuildingUtils.h"
#include "game/management/ration/UIRationCenterLogic.h"
#include "ui/UIHelper.h"

namespace Q7::ScriptGame {

UIRationCenter::UIRationCenter()
{
    m_WndType = WndType::PopUp;
    // Made in the body, when the subjects already exist: the logic's constructor subscribes to
    // them through this view.
    m_Logic = New<UIRationCenterLogic>(this);
}

void UIRationCenter::KeepHallSound(bool keep) const
{
    const Ptr<City::RCityEntity> hall = City::CityEntityMgr::I().OneRCityBuilding(XCfg::BuildingIDType::CityHall);
    const Ptr<XCfg::Building> row = BuildingUtils::GetBuildingCfg(XCfg::BuildingIDType::CityHall);
    // If the hall, its config row or its scene object is absent, the sound is left as it is, for a
    // hold and a release alike.
    if (hall && row && hall->SceneObject()) {
        Audio::CityAudioModule::I().KeepFocusAudio(hall->SceneObject(), row->FocusAudio, keep);
    }
}

void UIRationCenter::OnSetInitData()
{
    KeepHallSound(true);
}

void UIRationCenter::OnLoad()
{
    // The position in both arrays is the slot index the logic passes, so the two lists must keep
    // the same order.
    m_AllotStateIconArr = {V->QELImageIcon0, V->QELImageIcon1, V->QELImageIcon2, V->QELImageIcon3, V->QELImageIcon4};
    m_AllotGoLockArr = {V->GoLock0, V->GoLock1, V->GoLock2, V->GoLock3, V->GoLock4};
    V->OnCloseBtnClick = {this, &UIRationCenter::OnCloseClickSelf};
    V->OnmenuBtnClick = {this, [this] { m_OnMenuBtnClick.OnNext(); }};
    V->OnAllotBtnClick = {this, [this] { m_OnAllotBtnClick.OnNext(); }};
    V->OnSurBtnClick = {this, [this] { m_OnCookBtnClick.OnNext(); }};
}

void UIRationCenter::OnShown()
{
    m_Logic->OnShown();
    BuildingUtils::CameraFocusOn(
        City::CityEntityMgr::I().OneRCityBuilding<City::RBuilding>(XCfg::BuildingIDType::CityHall));
}

void UIRationCenter::OnHidden()
{
    KeepHallSound(false);
    BuildingUtils::CameraRelease();
    m_Logic->OnHidden();
}

void UIRationCenter::OnDestroyed()
{
    // The logic goes first: it disposes its subscriptions and drops its view pointer before the
    // subjects are disposed.
    m_Logic->OnDestroyed();
    m_OnMenuBtnClick.Dispose();
    m_OnAllotBtnClick.Dispose();
    m_OnCookBtnClick.Dispose();
    m_AllotStateIconArr = {};
    m_AllotGoLockArr = {};
}

void UIRationCenter::SetLiveDayTxt(const std::string& text)
{
    V->QELTextDayDes->SetText(text);
}

void UIRationCenter::SetMenuItemInfo(const std::string& icon, const std::string& menuName, const std::string& menuDes)
{
    UIHelper::SetImage(V->QELImageFoodIcon, icon);
    V->QELTextFoodName->SetText(menuName);
    V->QELTextFoodDes->SetText(menuDes);
}

void UIRationCenter::SetWorkerItemIconByIndex(int index, const std::string& icon)
{
    // The sign is checked before the cast, since -1 as size_t would become a huge number. Indexes
    // outside 0 to 4 are ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < m_AllotStateIconArr.size()) {
        UIHelper::SetImage(m_AllotStateIconArr[static_cast<std::size_t>(index)], icon);
    }
}

void UIRationCenter::SetWorkerItemLockStateByIndex(int index, bool isLock)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_AllotGoLockArr.size()) {
        m_AllotGoLockArr[static_cast<std::size_t>(index)]->SetActive(isLock);
    }
}

void UIRationCenter::SetWorkerNumTxt(const std::string& text)
{
    V->QELTextWorkerNumTxt->SetText(text);
}

void UIRationCenter::SetWorkerCookSeepTxt(const std::string& text)
{
    V->QELTextSpeedTxt->SetText(text);
}

void UIRationCenter::SetCookItemStorageTxt(const std::string& text)
{
    V->QELTextLastItemTxtUp->SetText(text);
}

void UIRationCenter::SetCookItemTimeTxt(const std::string& text)
{
    V->QELTextLastItemTxtDown->SetText(text);
}

void UIRationCenter::SetCookItemSliderTxt(const std::string& text)
{
    V->QELTextProgressTxt->SetText(text);
}

void UIRationCenter::SetCookItemSliderTopValue(std::int32_t curValue, std::int32_t maxValue)
{
    // The maximum goes first so that the value is set against the new range. A float holds whole
    // numbers exactly up to 16,777,216; larger ones may be rounded.
    V->SliderSlider2->SetMaxValue(static_cast<float>(maxValue));
    V->SliderSlider2->SetValue(static_cast<float>(curValue));
}

void UIRationCenter::SetCookItemSliderDownValue(std::int32_t curValue, std::int32_t maxValue)
{
    V->SliderSlider1->SetMaxValue(static_cast<float>(maxValue));
    V->SliderSlider1->SetValue(static_cast<float>(curValue));
}

} // namespace Q7::ScriptGame
