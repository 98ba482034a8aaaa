#pragma once

#include "script/tips/FloatTips.h"
#include "ui/window/UIWnd.h"

#include "engine/ui/text/Text.h"

#include <vector>

namespace Q7::ScriptCore {

struct UISingleFloatTipsView : UIView
{
    UISingleFloatTipsView() : UIView("FloadTips/ui_singleFloatTips") {}

    UIBind<Node> Normal{this, "Cont1"};
    UIBind<Text> NormalText{this, "Cont1/Animation/BG/Txt"};
    UIBind<Node> Icon{this, "Cont2", false};
    UIBind<Node> Shadow{this, "Cont3", false};
};

struct UISingleFloatAlertView : UIView
{
    UISingleFloatAlertView() : UIView("public/ui_singleFloatTips") {}

    UIBind<Text> Content{this, "Cont1/Animation/Txt"};
};

/// One tip: it rises from the host's tip area, stays two seconds and fades. It is reused once its tweens end.
class UISingleFloatTips final : public UIWndOf<UISingleFloatTipsView>
{
public:
    UISingleFloatTips();

    void FloatMsg(const FloatTips::Msg& msg);
    /// Sends a tip that is still moving off the screen at once.
    void ForceHideFloatMsg();
    bool IsActionEnd() const;
    void SetParent(const Ref<Node>& parent);

private:
    void RunUIEffect();
    void RunUIHideEffect();

    Ref<Node> m_Tra;
    Vector3 m_StartPos;
};

/// One alert: the same in red, with its own rise.
class UISingleFloatAlert final : public UIWndOf<UISingleFloatAlertView>
{
public:
    UISingleFloatAlert();

    void FloatAlert(const FloatTips::Msg& msg);
    void ForceHideFloatAlert();
    bool IsActionEnd() const;
    void SetParent(const Ref<Node>& parent);

private:
    void RunUIEffect();
    void RunUIHideEffect();

    Ref<Node> m_Trans;
    Vector3 m_StartPos;
};

struct UIFloatTipsView : UIView
{
    UIFloatTipsView() : UIView("FloadTips/ui_float_tip") {}
};

/// The host of the tips and alerts: it owns their items, which it reuses, and is never hidden.
class UIFloatTips final : public UIWndOf<UIFloatTipsView>
{
public:
    static constexpr int AlertRemainTime = 2000;
    static constexpr float FloatTipsStayTime = 0.2f;

    UIFloatTips();

    void FloatMsg(const FloatTips::Msg& msg);
    void FloatAlert(const FloatTips::Msg& msg);
    Ref<Node> GetTipsParent() const { return m_TipsParent; }
    void ClearCurSingleTip(const Ptr<UISingleFloatTips>& item);
    void ClearCurSingleAlert(const Ptr<UISingleFloatAlert>& item);

    bool IsHidden() const override { return false; }
    void SetIsHidden(bool /*hidden*/) override {}

    const std::vector<Ptr<UISingleFloatTips>>& Tips() const { return m_TipsList; }
    const std::vector<Ptr<UISingleFloatAlert>>& Alerts() const { return m_AlertList; }

private:
    void OnLoad() override;
    Ptr<UISingleFloatTips> CreateUISingleTip();
    Ptr<UISingleFloatAlert> CreateUIsingleAlert();

    Ref<Node> m_TipsParent;
    std::vector<Ptr<UISingleFloatTips>> m_TipsList;
    std::vector<Ptr<UISingleFloatAlert>> m_AlertList;
    Ptr<UISingleFloatTips> mCurSingleTip;
    Ptr<UISingleFloatAlert> m_CurSingleAlert;
};

} // namespace Q7::ScriptCore
