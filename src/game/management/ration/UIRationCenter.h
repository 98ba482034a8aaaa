/*
 * Declares the ration centre's main window: its bound nodes and buttons, and a thin view class
 * that its logic drives. Clicks leave as three streams for menu, allotment and cooking; texts,
 * icons, locks and slider values come in through the Set methods. The logic knows the window by
 * the IUIRationCenterView interface alone, so a signature changed here has to change there too.
 * The window keeps the logic in a Ptr, while the logic holds a plain pointer back and clears it in
 * its OnDestroyed.
 */
#pragma once

#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "game/management/ration/RationViews.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include "engine/ui/controls/Slider.h"

#include <array>

namespace Q7::ScriptGame {

class UIRationCenterLogic;

struct UIRationCenterView : UIView
{
    UIRationCenterView() : UIView("RationCenter/UIRationCenter") {}

    UIBind<QELText> QELTextDayDes{this, "DayDes"};
    UIBind<QELImage> QELImageFoodIcon{this, "Menu/FoodIcon"};
    UIBind<QELText> QELTextFoodName{this, "Menu/FoodName"};
    UIBind<QELText> QELTextFoodDes{this, "Menu/FoodDes"};
    UIBind<QELText> QELTextWorkerNumTxt{this, "Allot/WorkerNumTxt"};
    UIBind<QELText> QELTextSpeedTxt{this, "Allot/SpeedTxt"};
    // The number in a lock's or icon's name is the slot index the logic passes; the five of each
    // match the logic's MaxAllotNum.
    UIBind<Node> GoLock0{this, "Slot0/Lock"};
    UIBind<Node> GoLock1{this, "Slot1/Lock"};
    UIBind<Node> GoLock2{this, "Slot2/Lock"};
    UIBind<Node> GoLock3{this, "Slot3/Lock"};
    UIBind<Node> GoLock4{this, "Slot4/Lock"};
    UIBind<QELImage> QELImageIcon0{this, "Slot0/Icon"};
    UIBind<QELImage> QELImageIcon1{this, "Slot1/Icon"};
    UIBind<QELImage> QELImageIcon2{this, "Slot2/Icon"};
    UIBind<QELImage> QELImageIcon3{this, "Slot3/Icon"};
    UIBind<QELImage> QELImageIcon4{this, "Slot4/Icon"};
    // Slider1 shows the ration data's cookMaxFoodNum and Slider2 the food in stock, both against
    // the same maximum, maxFoodNum.
    UIBind<Slider> SliderSlider1{this, "LastItem/Bar/Slider1"};
    UIBind<Slider> SliderSlider2{this, "LastItem/Bar/Slider2"};
    UIBind<QELText> QELTextProgressTxt{this, "LastItem/ProgressTxt"};
    UIBind<QELText> QELTextLastItemTxtUp{this, "LastItem/LastItemTxtUp"};
    UIBind<QELText> QELTextLastItemTxtDown{this, "LastItem/LastItemTxtDown"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
    UIClick OnmenuBtnClick{this, "windowRoot/Body/contentBg/content/ThreeItem/Menu/menuBtn"};
    UIClick OnAllotBtnClick{this, "windowRoot/Body/contentBg/content/ThreeItem/Allot/AllotBtn"};
    // Feeds OnCookBtnClick despite its name, and so leads to UIPopCook.
    UIClick OnSurBtnClick{this, "windowRoot/Body/contentBg/content/ThreeItem/LastItem/SurBtn"};
};

/// The ration centre's main window, opened from the city hall. It holds the camera on the hall and keeps its sound
/// playing while it is shown; its logic decides everything it shows. Main thread only.
class UIRationCenter final : public UIWndOf<UIRationCenterView>, public IUIRationCenterView
{
public:
    UIRationCenter();

    const Ptr<UIRationCenterLogic>& Logic() const { return m_Logic; }

    // Handed out as Observable, so that subscribers listen while the window publishes.
    const engine::Observable<>& OnMenuBtnClick() const override { return m_OnMenuBtnClick; }
    const engine::Observable<>& OnAllotBtnClick() const override { return m_OnAllotBtnClick; }
    const engine::Observable<>& OnCookBtnClick() const override { return m_OnCookBtnClick; }
    void SetLiveDayTxt(const std::string& text) override;
    void SetMenuItemInfo(const std::string& icon, const std::string& menuName, const std::string& menuDes) override;
    // An index outside 0 to 4 is ignored, here and in the lock setter.
    void SetWorkerItemIconByIndex(int index, const std::string& icon) override;
    void SetWorkerItemLockStateByIndex(int index, bool isLock) override;
    void SetWorkerNumTxt(const std::string& text) override;
    void SetWorkerCookSeepTxt(const std::string& text) override;
    void SetCookItemStorageTxt(const std::string& text) override;
    void SetCookItemTimeTxt(const std::string& text) override;
    void SetCookItemSliderTxt(const std::string& text) override;
    void SetCookItemSliderTopValue(std::int32_t curValue, std::int32_t maxValue) override;
    void SetCookItemSliderDownValue(std::int32_t curValue, std::int32_t maxValue) override;

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Used as a pair: OnSetInitData starts the hold with true and OnHidden ends it with false. It
    // can be const because it changes the audio module, not the window.
    void KeepHallSound(bool keep) const;

    Ptr<UIRationCenterLogic> m_Logic;
    // Filled in OnLoad and emptied in OnDestroyed; the array's size is the bound the setters check
    // against.
    std::array<Ref<QELImage>, 5> m_AllotStateIconArr;
    std::array<Ref<Node>, 5> m_AllotGoLockArr;
    engine::Subject<> m_OnMenuBtnClick;
    engine::Subject<> m_OnAllotBtnClick;
    engine::Subject<> m_OnCookBtnClick;
};

} // namespace Q7::ScriptGame
