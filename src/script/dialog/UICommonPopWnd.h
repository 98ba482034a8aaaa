#pragma once

#include "script/dialog/UICommonPopWndData.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptCore {

struct UICommonPopWndView;

/// The game's question to the player: a text, one or two buttons, and a slider or a toggle if wanted. A button tells
/// the callback and closes the dialog; the close button tells nobody. Main thread only.
///
/// The texts of the `Show...` functions are localisation keys, unless `localized` says that they are final.
class UICommonPopWnd final : public UIWnd
{
public:
    using BtnCallback = UICommonPopWndData::BtnCallback;

    static Ptr<UICommonPopWnd> ShowDialog(const std::string& title, const std::string& content,
                                          const std::string& lBtnKey, bool localized = false);
    static Ptr<UICommonPopWnd> ShowOneBtnDialog(const std::string& title, const std::string& content,
                                                const std::string& lBtnKey, BtnCallback btnCallBack,
                                                bool isShowCloseBtn = false, bool localized = false);
    static Ptr<UICommonPopWnd> ShowTwoBtnDialog(const std::string& title, const std::string& content,
                                                const std::string& lBtnKey, const std::string& rBtnKey,
                                                BtnCallback btnCallBack, bool isShowCloseBtn = false,
                                                bool localized = false);
    static Ptr<UICommonPopWnd> ShowTwoBtnToggleDialog(const std::string& title, const std::string& content,
                                                      const std::string& lBtnKey, const std::string& rBtnKey,
                                                      BtnCallback btnCallBack, const std::string& toggleText,
                                                      Action<bool> onToggleIsOn, bool isOn, bool isShowCloseBtn = false,
                                                      bool localized = false);
    /// `sliderComfirmFunc` hears every change of the slider.
    static Ptr<UICommonPopWnd> ShowSliderDialog(const std::string& title, const std::string& content,
                                                const std::string& lBtnKey, float sliderMax, float sliderMin,
                                                float curVal, int itemId, Action<float> sliderComfirmFunc,
                                                bool isShowCloseBtn = false, bool localized = false);
    /// A record to fill now, with which the dialog opens in the next frame.
    static Ptr<UICommonPopWndData> Create();

    UICommonPopWnd();
    Ptr<UIView> CreateView() const override;

private:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;

    void RefreshButtons();
    void RefreshSlider();
    void RefreshToggle();
    void OnSliderChanged(float value);
    void OnToggleChanged(bool isOn);
    void OnLeftBtnClick() { Answer(0); }
    void OnRightClick() { Answer(1); }
    void Answer(int button);

    Ptr<UICommonPopWndView> V;
    Ptr<UICommonPopWndData> m_data;
    UICommonParamData m_ParamData;
};

} // namespace Q7::ScriptCore
