#include "game/management/ration/UIPopCook.h"

#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/management/ration/UIPopCookLogic.h"
#include "ui/UIHelper.h"

namespace Q7::ScriptGame {

UIPopCook::UIPopCook()
{
    m_WndType = WndType::PopUp;
    // The logic hears the controls only until the first hiding: a reused pop-up would be dead.
    m_CacheType = UICacheType::NoCache;
    m_Logic = New<UIPopCookLogic>(this);
}

void UIPopCook::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIPopCook::OnCloseClickSelf};
    V->OnBtnSubClick = {this, [this] { m_OnRemoveBtnClick.OnNext(); }};
    V->OnBtnAddClick = {this, [this] { m_OnAddBtnClick.OnNext(); }};
    V->OnBtnMaxValueClick = {this, [this] { m_OnMaxBtnClick.OnNext(); }};
    V->OnBtnOKClick = {this, [this] { m_OnSureBtnClick.OnNext(); }};
    m_SliderListener = V->SliderSlider->OnValueChanged.Subscribe(this, &UIPopCook::OnSliderMoved);
    m_ToggleListener = V->QELToggleAutoCooking->OnValueChanged.Subscribe(this, &UIPopCook::OnToggleChanged);
}

void UIPopCook::OnShown()
{
    UIWndOf::OnShown();
    m_Logic->OnShown();
}

void UIPopCook::OnHidden()
{
    m_Logic->OnHidden();
    UIWndOf::OnHidden();
}

void UIPopCook::OnDestroyed()
{
    m_Logic->OnDestroyed();
    m_ToggleListener.Cancel();
    m_SliderListener.Cancel();
    m_OnSliderValueChange.Dispose();
    m_OnSureBtnClick.Dispose();
    m_OnMaxBtnClick.Dispose();
    m_OnAutoCookBtnClick.Dispose();
    m_OnAddBtnClick.Dispose();
    m_OnRemoveBtnClick.Dispose();
}

void UIPopCook::OnSliderMoved(float value)
{
    m_OnSliderValueChange.OnNext(static_cast<std::int32_t>(value));
}

void UIPopCook::OnToggleChanged(bool isOn)
{
    // The toggle shows the server's choice, which comes with the next notice.
    V->QELToggleAutoCooking->SetIsOnWithoutNotify(!isOn);
    m_OnAutoCookBtnClick.OnNext();
}

void UIPopCook::SetTitleTxt(const std::string& text)
{
    V->QELTextTitleText->SetText(text);
}

void UIPopCook::SetMaxBtnTxt(const std::string& text)
{
    V->QELTextMaxTxt->SetText(text);
}

void UIPopCook::SetTimeTxt(const std::string& text)
{
    V->QELTextBtnOkText2->SetText(text);
}

void UIPopCook::SetTipTxt(const std::string& text)
{
    V->QELTextTipText->SetText(text);
}

void UIPopCook::SetTipActive(bool active)
{
    // The box keeps its place in the row, so that the buttons beside it stay where the finger found them.
    if (const Ref<QELImage> box = V->GoTip->GetComponent<QELImage>()) {
        box->SetEnabled(active);
    }
    V->QELTextTipText->GetNode()->SetActive(active);
}

void UIPopCook::SetRss1Txt(const std::string& text)
{
    V->QELTextRss1Text->SetText(text);
}

void UIPopCook::SetRss2Txt(const std::string& text)
{
    V->QELTextRss2Text->SetText(text);
}

void UIPopCook::SetRss1Icon(const std::string& icon)
{
    UIHelper::SetImage(V->QELImageRss1, icon);
}

void UIPopCook::SetRss2Icon(const std::string& icon)
{
    // A batch of a single material shows no second one.
    V->QELImageRss2->GetNode()->SetActive(true);
    V->QELTextRss2Text->GetNode()->SetActive(true);
    UIHelper::SetImage(V->QELImageRss2, icon);
}

void UIPopCook::SetProgressBarMax(std::int32_t max)
{
    V->SliderProgress->SetMaxValue(static_cast<float>(max));
}

void UIPopCook::SetProgressBarValue(std::int32_t value)
{
    V->SliderProgress->SetValue(static_cast<float>(value));
    // The amount slider covers the rest of the bar, from where the running cooking ends: its track lines up with
    // the bar's track, and its handle and fill stay inside it.
    const RectTransform* fill = RectTransform::Of(*V->GoFill);
    const RectTransform* barTrack = fill ? RectTransform::Of(*fill->GetNode()->Parent()) : nullptr;
    RectTransform* amount = RectTransform::Of(*V->SliderSlider->GetNode());
    const RectTransform* amountTrack = RectTransform::Of(*V->GoFillArea);
    if (!barTrack || !amount || !amountTrack) {
        return;
    }
    amount->SetAnchorMin({fill->AnchorMax().x, amount->AnchorMin().y});
    amount->SetOffsetMin({barTrack->OffsetMin().x - amountTrack->OffsetMin().x, amount->OffsetMin().y});
    amount->SetOffsetMax({barTrack->OffsetMax().x - amountTrack->OffsetMax().x, amount->OffsetMax().y});
}

void UIPopCook::SetSliderMinMax(std::int32_t min, std::int32_t max)
{
    V->SliderSlider->SetMinValue(static_cast<float>(min));
    V->SliderSlider->SetMaxValue(static_cast<float>(max));
}

void UIPopCook::SetSliderValue(std::int32_t value)
{
    V->SliderSlider->SetValueWithoutNotify(static_cast<float>(value));
}

void UIPopCook::SetSliderValueByCallBack(std::int32_t value)
{
    V->SliderSlider->SetValue(static_cast<float>(value));
}

void UIPopCook::SetToggle(bool isOn)
{
    V->QELToggleAutoCooking->SetIsOnWithoutNotify(isOn);
}

} // namespace Q7::ScriptGame
