/*
 * Fills and empties the record behind a common dialog; each setter overwrites what was stored
 * before and returns the same record, so calls can be chained and the last one for a field wins.
 */
#include "script/dialog/UICommonPopWndData.h"

#include "core/localization/LocalizationMgr.h"

namespace Q7::ScriptCore {

UICommonPopWndData::UICommonPopWndData() : t(LocalizationMgr::Get("LC_MENU_title_info")) {}

// Clearing the callbacks, the slider's among them, also releases whatever they captured, which a
// pooled record would otherwise hold until its next use.
void UICommonPopWndData::Reset()
{
    name.clear();
    t.clear();
    c.clear();
    lBtnKey.clear();
    rBtnKey.clear();
    chooseBtnCallBack = {};
    sliderData = {};
    // The optional itself says whether there is a toggle, so it is reset rather than set to an
    // empty text.
    ToggleContent.reset();
    IsToggleOn = false;
    toggleChooseCallBack = {};
    type = CommonPopType::Normal;
}

UICommonPopWndData& UICommonPopWndData::ShowCloseBtn(bool show)
{
    showCloseButton = show;
    return *this;
}

UICommonPopWndData& UICommonPopWndData::SetTitle(std::string text)
{
    t = std::move(text);
    return *this;
}

UICommonPopWndData& UICommonPopWndData::SetContent(std::string text)
{
    c = std::move(text);
    return *this;
}

UICommonPopWndData& UICommonPopWndData::SetContentLcKey(const std::string& key)
{
    // The key is resolved now and only the resulting text is kept.
    c = LocalizationMgr::Get(key);
    return *this;
}

UICommonPopWndData& UICommonPopWndData::SetBtnKey(std::string left, std::string right)
{
    lBtnKey = std::move(left);
    rBtnKey = std::move(right);
    return *this;
}

UICommonPopWndData& UICommonPopWndData::SetBtnCallback(BtnCallback callback)
{
    chooseBtnCallBack = std::move(callback);
    return *this;
}

UICommonPopWndData& UICommonPopWndData::SetSlider(Action<float> callback, float max, float min, float current,
                                                  int itemIconId)
{
    // `type` stays as it was; the caller sets it separately.
    sliderData = {
        .sliderChange = std::move(callback), .itemDisplayKey = itemIconId, .max = max, .min = min, .curNum = current};
    return *this;
}

UICommonPopWndData& UICommonPopWndData::SetToggle(std::string text, Action<bool> callback, bool isOn)
{
    ToggleContent = std::move(text);
    toggleChooseCallBack = std::move(callback);
    IsToggleOn = isOn;
    return *this;
}

} // namespace Q7::ScriptCore
