/*
 * Shows a general dialog from a data record. The Show methods take a record, turn keys into texts,
 * fill it in and open the window, while Create hands out a record that opens one frame later.
 * OnSetInitData stores the record, OnRefresh draws the texts, buttons, slider and toggle from it,
 * and the change handlers collect the player's choices in m_ParamData. Answer passes these to the
 * record's callback, and OnDestroyed clears the record into the pool from which Take serves later
 * dialogs.
 */
#include "script/dialog/UICommonPopWnd.h"

#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "ui/helpers/Listeners.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptCore {
namespace {

// A true flag means the text is already in the player's language and is used as it stands. An
// empty key is not looked up either, because an empty button text has a meaning of its own in
// RefreshButtons.
std::string Text(const std::string& keyOrText, bool localized)
{
    return localized || keyOrText.empty() ? keyOrText : LocalizationMgr::Get(keyOrText);
}

/// Replaces what an earlier showing of the dialog set on the node.
void SetClick(const Ref<Node>& node, PointerHandler handler)
{
    if (node) {
        UIHelper::RemoveListener(node, EventTriggerType::Click);
        UIHelper::AddListener(node, EventTriggerType::Click, std::move(handler));
    }
}

} // namespace

UICommonPopWnd::UICommonPopWnd()
{
    m_WndType = WndType::PopUp;
    PlayCloseAudio = false;
}

// Records in the pool were reset when their dialog was destroyed, so the default title and the
// hidden close button are set again here. The title is looked up at each taking and follows the
// language of that moment.
Ptr<UICommonPopWndData> UICommonPopWnd::Take()
{
    if (s_DataPool.empty()) {
        return New<UICommonPopWndData>();
    }
    Ptr<UICommonPopWndData> data = std::move(s_DataPool.back());
    s_DataPool.pop_back();
    data->t = LocalizationMgr::Get("LC_MENU_title_info");
    data->showCloseButton = false;
    return data;
}

Ptr<UICommonPopWnd> UICommonPopWnd::Open(const Ptr<UICommonPopWndData>& data)
{
    return WndMgr::Show<UICommonPopWnd>(data);
}

// Fills in everything but the toggle and the slider, and does not open the window, so that a
// caller can still add to the record before Open.
Ptr<UICommonPopWndData> UICommonPopWnd::TakeWithButtons(const std::string& title, const std::string& content,
                                                        const std::string& lBtnKey, const std::string& rBtnKey,
                                                        BtnCallback btnCallBack, bool isShowCloseBtn, bool localized)
{
    const Ptr<UICommonPopWndData> data = Take();
    data->t = Text(title, localized);
    data->c = Text(content, localized);
    data->lBtnKey = Text(lBtnKey, localized);
    data->rBtnKey = Text(rBtnKey, localized);
    data->chooseBtnCallBack = std::move(btnCallBack);
    data->showCloseButton = isShowCloseBtn;
    return data;
}

Ptr<UICommonPopWnd> UICommonPopWnd::ShowTwoBtnDialog(const std::string& title, const std::string& content,
                                                     const std::string& lBtnKey, const std::string& rBtnKey,
                                                     BtnCallback btnCallBack, bool isShowCloseBtn, bool localized)
{
    return Open(TakeWithButtons(title, content, lBtnKey, rBtnKey, std::move(btnCallBack), isShowCloseBtn, localized));
}

Ptr<UICommonPopWnd> UICommonPopWnd::ShowOneBtnDialog(const std::string& title, const std::string& content,
                                                     const std::string& lBtnKey, BtnCallback btnCallBack,
                                                     bool isShowCloseBtn, bool localized)
{
    // The empty right text is what makes it a dialog with one button: RefreshButtons hides the
    // right one.
    return ShowTwoBtnDialog(title, content, lBtnKey, {}, std::move(btnCallBack), isShowCloseBtn, localized);
}

Ptr<UICommonPopWnd> UICommonPopWnd::ShowDialog(const std::string& title, const std::string& content,
                                               const std::string& lBtnKey, bool localized)
{
    // Its button only closes the dialog, as every button does.
    return ShowTwoBtnDialog(title, content, lBtnKey, {}, {}, false, localized);
}

Ptr<UICommonPopWnd> UICommonPopWnd::ShowTwoBtnToggleDialog(const std::string& title, const std::string& content,
                                                           const std::string& lBtnKey, const std::string& rBtnKey,
                                                           BtnCallback btnCallBack, const std::string& toggleText,
                                                           Action<bool> onToggleIsOn, bool isOn, bool isShowCloseBtn,
                                                           bool localized)
{
    const Ptr<UICommonPopWndData> data =
        TakeWithButtons(title, content, lBtnKey, rBtnKey, std::move(btnCallBack), isShowCloseBtn, localized);
    // Set before Open, because the window draws the toggle from the record when it refreshes.
    data->SetToggle(Text(toggleText, localized), std::move(onToggleIsOn), isOn);
    return Open(data);
}

Ptr<UICommonPopWnd> UICommonPopWnd::ShowSliderDialog(const std::string& title, const std::string& content,
                                                     const std::string& lBtnKey, float sliderMax, float sliderMin,
                                                     float curVal, int itemId, Action<float> sliderComfirmFunc,
                                                     bool isShowCloseBtn, bool localized)
{
    const Ptr<UICommonPopWndData> data = Take();
    data->t = Text(title, localized);
    data->c = Text(content, localized);
    data->lBtnKey = Text(lBtnKey, localized);
    data->showCloseButton = isShowCloseBtn;
    // The type makes OnRefresh show the slider and put the content into the small text. No right
    // text is set, so there is one button, and no button callback is set here: the slider's value
    // reaches the caller through sliderComfirmFunc at each change.
    data->type = CommonPopType::Slider;
    data->SetSlider(std::move(sliderComfirmFunc), sliderMax, sliderMin, curVal, itemId);
    return Open(data);
}

// The caller gets the record before the window opens and has the rest of this frame to fill it in.
// Changes made after the window has drawn do not show until it refreshes again.
Ptr<UICommonPopWndData> UICommonPopWnd::Create()
{
    const Ptr<UICommonPopWndData> data = New<UICommonPopWndData>();
    // The task is not awaited, so the record goes back to the caller at once.
    static_cast<void>(OpenNextFrame(data));
    return data;
}

// Takes the record by value: the coroutine then holds its own reference over the wait, when
// Create's local one is long gone.
Task<> UICommonPopWnd::OpenNextFrame(Ptr<UICommonPopWndData> data)
{
    co_await NextFrame();
    Open(data);
}

void UICommonPopWnd::OnSetInitData()
{
    m_data = InitData.As<UICommonPopWndData>();
    // Choices from an earlier showing must not reach the new record's callback.
    m_ParamData = {};
}

void UICommonPopWnd::OnLoad()
{
    SetClick(V->m_buttonClose, {this, &UICommonPopWnd::OnCloseClick});
    SetClick(V->m_leftBtn, {this, &UICommonPopWnd::OnLeftBtnClick});
    SetClick(V->m_RightBtn, {this, &UICommonPopWnd::OnRightClick});
}

void UICommonPopWnd::OnRefresh()
{
    // Without a record there is nothing to draw, and the window keeps its state.
    if (!m_data) {
        return;
    }
    V->m_titleText->SetText(m_data->t);
    V->m_buttonClose->SetActive(m_data->showCloseButton);
    RefreshButtons();
    // The same window may have shown the other type before, so both branches set the large text,
    // the small text and the slider, on or off.
    if (m_data->type == CommonPopType::Slider) {
        V->m_contentText->GetNode()->SetActive(false);
        RefreshSlider();
    } else {
        V->m_contentText->GetNode()->SetActive(true);
        V->m_contentText->SetText(m_data->c);
        V->m_contentTextSmall->GetNode()->SetActive(false);
        V->m_slider->GetNode()->SetActive(false);
    }
    RefreshToggle();
}

void UICommonPopWnd::RefreshButtons()
{
    // An empty left text becomes the general confirm text, whereas an empty right text removes
    // that button. Texts "Yes" and "" thus give one button that reads "Yes".
    V->m_leftBtnText->SetText(m_data->lBtnKey.empty() ? LocalizationMgr::Get("LC_MENU_confirm") : m_data->lBtnKey);
    const bool twoButtons = !m_data->rBtnKey.empty();
    V->m_RightBtn->SetActive(twoButtons);
    if (twoButtons) {
        V->m_rightBtnText->SetText(m_data->rBtnKey);
    }
}

void UICommonPopWnd::RefreshSlider()
{
    const SiliderWndData& slider = m_data->sliderData;
    V->m_contentTextSmall->GetNode()->SetActive(true);
    V->m_contentTextSmall->SetText(m_data->c);
    V->m_slider->GetNode()->SetActive(true);
    // Display keys start at 1; a lower one means no icon, and nothing is loaded.
    const bool hasIcon = slider.itemDisplayKey >= 1;
    V->m_ItemIcon->GetNode()->SetActive(hasIcon);
    if (hasIcon) {
        ResourceMgr::LoadImage(V->m_ItemIcon, ToDisplayKeyAssetPath(slider.itemDisplayKey), false);
    }
    // Set without a notice, then listen: one handler, whatever was shown before.
    V->m_slider->OnValueChanged.RemoveAll(this);
    V->m_slider->SetMinValue(slider.min);
    V->m_slider->SetMaxValue(slider.max);
    V->m_slider->SetValueWithoutNotify(slider.curNum);
    V->m_sliderNumText->SetText(Format("{0}", V->m_slider->Value()));
    // Setting the value raised no notice, so it is noted here by hand. A player who presses the
    // button without touching the slider then still answers with the starting value.
    m_ParamData.CurSliderVal = slider.curNum;
    V->m_slider->OnValueChanged.Add(this, &UICommonPopWnd::OnSliderChanged);
}

void UICommonPopWnd::RefreshToggle()
{
    // Removed before anything else, also when this record has no toggle, so that a refresh never
    // leaves two handlers or an old one.
    V->m_toogle->OnValueChanged.RemoveAll(this);
    if (!m_data->ToggleContent) {
        V->m_toogle->GetNode()->SetActive(false);
        return;
    }
    V->m_toogle->GetNode()->SetActive(true);
    V->m_toogleText->SetText(*m_data->ToggleContent);
    V->m_toogle->SetIsOnWithoutNotify(m_data->IsToggleOn);
    // Noted by hand like the slider's value, so an untouched toggle is reported in its starting
    // state.
    m_ParamData.IsToggleOn = m_data->IsToggleOn;
    V->m_toogle->OnValueChanged.Add(this, &UICommonPopWnd::OnToggleChanged);
}

// A change goes two ways: into m_ParamData for the button's callback later, and straight to the
// record's own callback, if it has one.
void UICommonPopWnd::OnSliderChanged(float value)
{
    V->m_sliderNumText->SetText(Format("{0}", value));
    m_ParamData.CurSliderVal = value;
    if (m_data && m_data->sliderData.sliderChange) {
        m_data->sliderData.sliderChange(value);
    }
}

void UICommonPopWnd::OnToggleChanged(bool isOn)
{
    m_ParamData.IsToggleOn = isOn;
    if (m_data && m_data->toggleChooseCallBack) {
        m_data->toggleChooseCallBack(isOn);
    }
}

// Closes without an answer: the button callback is not called.
void UICommonPopWnd::OnCloseClick()
{
    WndMgr::Hide(Name);
}

// Calls the record's callback with the button's number and the choices so far, then hides the
// window. Without a record or a callback the press just hides it.
void UICommonPopWnd::Answer(int button)
{
    // Kept in a local, since the callback may open another dialog and so replace m_data; the
    // comparison below needs the old record.
    const Ptr<UICommonPopWndData> pressed = m_data;
    if (pressed && pressed->chooseBtnCallBack) {
        // A copy, because the record may be reset or refilled during the call, which would destroy
        // the function while it runs.
        const BtnCallback callback = pressed->chooseBtnCallBack;
        callback(button, m_ParamData);
    }
    // A callback that opened the next dialog has put its record here: that one stays.
    if (m_data == pressed) {
        WndMgr::Hide(Name);
    }
}

// Gives the record back to the pool, those made by Create included. From then on Take may hand it
// to another dialog, so a caller must not keep using a record once its window is destroyed.
void UICommonPopWnd::OnDestroyed()
{
    if (m_data) {
        // Reset comes before the return to the pool, so that the callbacks and whatever they
        // captured are not carried into the next dialog.
        m_data->Reset();
        s_DataPool.push_back(m_data);
        m_data = nullptr;
    }
}

} // namespace Q7::ScriptCore
