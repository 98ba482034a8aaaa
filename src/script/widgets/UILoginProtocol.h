#pragma once

#include "engine/ui/controls/Toggle.h"
#include "script/Fwd.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptCore {

struct UILoginProtocolData : UIData
{
    /// Hears true when the player agrees.
    Action<bool> callback;
};

struct UILoginProtocolView : UIView
{
    UILoginProtocolView() : UIView("Login/UILoginProtocol") {}

    UIBind<Toggle> Agree{this, "Agree"};
    UIBind<Node> BtnGreen{this, "Animation/BtnGreen"};
};

/// The log-in protocol: to read, or to agree to with its toggle. The agreement is only reported, never stored.
class UILoginProtocol final : public UIWndOf<UILoginProtocolView, UILoginProtocolData>
{
public:
    /// Opens the window without data; in agree mode when `isView` is false.
    static void ShowMenu(bool isView);

    UILoginProtocol() { m_WndType = WndType::Widget; }

    /// Shared by every instance.
    static inline bool m_IsView = true;

private:
    void OnLoad() override;
    void OnConfirm();
};

} // namespace Q7::ScriptCore
