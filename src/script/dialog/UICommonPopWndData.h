#pragma once

#include "base/object/Callback.h"
#include "script/Fwd.h"
#include "ui/window/UIData.h"

#include <optional>
#include <string>

namespace Q7::ScriptCore {

/// How the dialog's controls stood when a button was pressed.
struct UICommonParamData
{
    float CurSliderVal = 0;
    bool IsToggleOn = false;
};

enum class CommonPopType
{
    Normal,
    Slider,
};

struct SiliderWndData
{
    Action<float> sliderChange;
    /// Below 1 for no icon.
    int itemDisplayKey = 0;
    float max = 0;
    float min = 0;
    float curNum = 0;
};

/// What one common dialog shows and whom it tells. All texts are shown as they are, the buttons' too.
class UICommonPopWndData : public UIData
{
public:
    /// Gets 0 for the left button and 1 for the right one.
    using BtnCallback = Action<int, UICommonParamData>;

    UICommonPopWndData();

    /// Empties the record for its next dialog.
    void Reset();

    UICommonPopWndData& ShowCloseBtn(bool show);
    UICommonPopWndData& SetTitle(std::string text);
    UICommonPopWndData& SetContent(std::string text);
    UICommonPopWndData& SetContentLcKey(const std::string& key);
    UICommonPopWndData& SetBtnKey(std::string left, std::string right = {});
    UICommonPopWndData& SetBtnCallback(BtnCallback callback);
    /// The slider shows only when `type` is `Slider`.
    UICommonPopWndData& SetSlider(Action<float> callback, float max, float min, float current, int itemIconId);
    UICommonPopWndData& SetToggle(std::string text, Action<bool> callback, bool isOn);

    // The title and the content.
    std::string t;
    std::string c;
    /// Empty for the usual word of confirmation.
    std::string lBtnKey;
    /// Empty for a dialog with one button.
    std::string rBtnKey;
    BtnCallback chooseBtnCallBack;
    bool showCloseButton = false;
    CommonPopType type = CommonPopType::Normal;
    SiliderWndData sliderData;
    /// None for no toggle.
    std::optional<std::string> ToggleContent;
    bool IsToggleOn = false;
    Action<bool> toggleChooseCallBack;
};

} // namespace Q7::ScriptCore
