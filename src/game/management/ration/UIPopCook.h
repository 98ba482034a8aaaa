/*
 * Declares the pop-up in which the player picks an amount of food to cook, split into a view that
 * binds the controls and a window that stands between them and UIPopCookLogic. Input leaves the
 * window through its private subjects, which the logic hears as observables of IUIPopCookView.
 * Output comes back through the Set methods, which the logic calls once it has read the ration and
 * material data. The chosen amount is kept in the logic, not here.
 */
#pragma once

#include "engine/streams/Subject.h"
#include "engine/ui/controls/Slider.h"
#include "game/Fwd.h"
#include "game/management/ration/RationViews.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELToggle.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame {

class UIPopCookLogic;

struct UIPopCookView : UIView
{
    UIPopCookView() : UIView("RationCenter/UIPopCook") {}

    UIBind<Node> GoFill{this, "Bar/Progress/Track/Fill"};
    UIBind<Node> GoFillArea{this, "Bar/Slider/Track"};
    UIBind<Node> GoSliderFill{this, "Bar/Slider/Track/Fill"};
    UIBind<Node> GoTip{this, "FoodSlider/Tip"};
    UIBind<QELText> QELTextRss1Text{this, "Rss/Rss1Text"};
    // The logic writes this text and the Rss2 icon only when a batch costs a second material.
    UIBind<QELText> QELTextRss2Text{this, "Rss/Rss2Text", false};
    UIBind<QELText> QELTextTitleText{this, "TitleText"};
    UIBind<Slider> SliderSlider{this, "Bar/Slider"};
    UIBind<QELToggle> QELToggleAutoCooking{this, "AutoCooking"};
    UIBind<QELText> QELTextBtnOkText2{this, "BtnOK/BtnOkText2"};
    UIBind<QELText> QELTextTipText{this, "FoodSlider/Tip/TipText"};
    UIBind<QELImage> QELImageRss1{this, "Rss/Rss1"};
    UIBind<QELImage> QELImageRss2{this, "Rss/Rss2", false};
    UIBind<Slider> SliderProgress{this, "Bar/Progress"};
    UIBind<QELText> QELTextMaxTxt{this, "BtnMaxValue/MaxTxt"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
    UIClick OnBtnSubClick{this, "windowRoot/Body/contentBg/InfoArea/FoodSlider/BtnSub"};
    UIClick OnBtnAddClick{this, "windowRoot/Body/contentBg/InfoArea/FoodSlider/BtnAdd"};
    UIClick OnBtnMaxValueClick{this, "windowRoot/Body/contentBg/InfoArea/BtnMaxValue"};
    UIClick OnBtnOKClick{this, "windowRoot/Body/contentBg/BtnOK"};
};

/// The cook pop-up of the ration centre. Its logic hears the controls from the pop-up's making until it hides, so
/// every showing makes a new one. Main thread only.
class UIPopCook final : public UIWndOf<UIPopCookView>, public IUIPopCookView
{
public:
    UIPopCook();

    const Ptr<UIPopCookLogic>& Logic() const { return m_Logic; }

    // The subjects go out as const observables, so a listener can subscribe while raising them
    // stays with this window.
    const engine::Observable<std::int32_t>& OnSliderValueChange() const override { return m_OnSliderValueChange; }
    const engine::Observable<>& OnSureBtnClick() const override { return m_OnSureBtnClick; }
    const engine::Observable<>& OnMaxBtnClick() const override { return m_OnMaxBtnClick; }
    const engine::Observable<>& OnAutoCookBtnClick() const override { return m_OnAutoCookBtnClick; }
    const engine::Observable<>& OnAddBtnClick() const override { return m_OnAddBtnClick; }
    const engine::Observable<>& OnRemoveBtnClick() const override { return m_OnRemoveBtnClick; }
    void SetTitleTxt(const std::string& text) override;
    void SetMaxBtnTxt(const std::string& text) override;
    void SetTimeTxt(const std::string& text) override;
    void SetTipTxt(const std::string& text) override;
    // The logic calls this when the amount passes between zero and non-zero, not on every move of
    // the slider.
    void SetTipActive(bool active) override;
    void SetRss1Txt(const std::string& text) override;
    void SetRss2Txt(const std::string& text) override;
    void SetRss1Icon(const std::string& icon) override;
    void SetRss2Icon(const std::string& icon) override;
    // The logic sets this before SetProgressBarValue, so that the value lands in the new range.
    void SetProgressBarMax(std::int32_t max) override;
    void SetProgressBarValue(std::int32_t value) override;
    void SetSliderMinMax(std::int32_t min, std::int32_t max) override;
    // Used by the logic to pull the slider back from inside its own change handler, where it
    // carries on with the corrected value itself.
    void SetSliderValue(std::int32_t value) override;
    // Used where the logic counts on hearing the new value through OnSliderValueChange, as after
    // the add, remove and maximum buttons.
    void SetSliderValueByCallBack(std::int32_t value) override;
    // Shows the state held in the ration data. The logic answers OnAutoCookBtnClick with a request
    // for the opposite state, so raising that stream from here would undo what was just shown.
    void SetToggle(bool isOn) override;

protected:
    void OnLoad() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void OnSliderMoved(float value);
    void OnToggleChanged(bool isOn);

    Ptr<UIPopCookLogic> m_Logic;
    // Carries whole portions, whereas OnSliderMoved receives a float.
    engine::Subject<std::int32_t> m_OnSliderValueChange;
    engine::Subject<> m_OnSureBtnClick;
    engine::Subject<> m_OnMaxBtnClick;
    engine::Subject<> m_OnAutoCookBtnClick;
    engine::Subject<> m_OnAddBtnClick;
    engine::Subject<> m_OnRemoveBtnClick;
    Subscription m_SliderListener;
    Subscription m_ToggleListener;
};

} // namespace Q7::ScriptGame
