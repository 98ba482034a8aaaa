#pragma once

#include "engine/tasks/Task.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "script/dialog/UICommonPopWndData.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptCore {

struct UICommonPopWndView : UIView
{
    UICommonPopWndView() : UIView("CommonPopup/UICommonPopWnd") {}

    UIBind<Node> m_root{this, "windowRoot/Body"};
    UIBind<Text> m_titleText{this, "titleBg/TitleText"};
    UIBind<Text> m_contentText{this, "contentBg/Text"};
    UIBind<Text> m_contentTextSmall{this, "contentBg/textSmall", false};
    UIBind<Slider> m_slider{this, "contentBg/slider", false};
    UIBind<Text> m_sliderNumText{this, "contentBg/slider/num"};
    UIBind<QELImage> m_ItemIcon{this, "contentBg/slider/icon"};
    UIBind<Node> m_buttonClose{this, "titleBg/CloseBtn"};
    UIBind<Node> m_leftBtn{this, "contentBg/Btns/leftBtn"};
    UIBind<Text> m_leftBtnText{this, "contentBg/Btns/leftBtn/Text"};
    UIBind<Node> m_RightBtn{this, "contentBg/Btns/rightBtn"};
    UIBind<Text> m_rightBtnText{this, "contentBg/Btns/rightBtn/Text"};
    UIBind<Toggle> m_toogle{this, "contentBg/Toggle", false};
    UIBind<Text> m_toogleText{this, "contentBg/Toggle/Label"};
};

/// The game's question to the player: a text, one or two buttons, and a slider or a toggle if wanted. A button tells
/// the callback and closes the dialog; the close button tells nobody. Main thread only.
///
/// The texts of the `Show...` functions are localisation keys, unless `localized` says that they are final.
class UICommonPopWnd final : public UIWndOf<UICommonPopWndView>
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

    /// The record shown now; none before the first opening.
    const Ptr<UICommonPopWndData>& Data() const { return m_data; }

private:
    static Ptr<UICommonPopWndData> Take();
    /// A dialog's data with its texts, its two buttons and their callback.
    static Ptr<UICommonPopWndData> TakeWithButtons(const std::string& title, const std::string& content,
                                                   const std::string& lBtnKey, const std::string& rBtnKey,
                                                   BtnCallback btnCallBack, bool isShowCloseBtn, bool localized);
    static Ptr<UICommonPopWnd> Open(const Ptr<UICommonPopWndData>& data);
    static Task<> OpenNextFrame(Ptr<UICommonPopWndData> data);

    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

    void RefreshButtons();
    void RefreshSlider();
    void RefreshToggle();
    void OnSliderChanged(float value);
    void OnToggleChanged(bool isOn);
    void OnCloseClick();
    void OnLeftBtnClick() { Answer(0); }
    void OnRightClick() { Answer(1); }
    void Answer(int button);

    Ptr<UICommonPopWndData> m_data;
    /// The records of the dialogs that were destroyed, for the next ones.
    static inline std::vector<Ptr<UICommonPopWndData>> s_DataPool;
    UICommonParamData m_ParamData;
};

} // namespace Q7::ScriptCore
