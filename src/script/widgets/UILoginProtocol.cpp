/*
 * Shows the log-in protocol either to read or to agree to; in agree mode, confirming reports to
 * the callback before the window hides.
 */
#include "script/widgets/UILoginProtocol.h"

#include "engine/scene/Node.h"
#include "ui/helpers/Listeners.h"
#include "ui/widgets/buttons/ButtonScale.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptCore {

void UILoginProtocol::ShowMenu(bool isView)
{
    // Set before Show, because OnLoad and OnConfirm read the mode from this flag.
    m_IsView = isView;
    WndMgr::Show<UILoginProtocol>();
}

void UILoginProtocol::OnLoad()
{
    V->Agree->OnValueChanged.Add(this, [this](bool isOn) {
        if (const Ref<ButtonScale> button = V->BtnGreen->GetComponent<ButtonScale>()) {
            button->SetInteractable(isOn);
        }
    });
    V->Agree->GetNode()->SetActive(!m_IsView);
    UIHelper::AddListener(V->BtnGreen, EventTriggerType::Click, {this, &UILoginProtocol::OnConfirm});
}

void UILoginProtocol::OnConfirm()
{
    if (!m_IsView) {
        // An unticked toggle keeps the window open, whatever the button's own state.
        if (!V->Agree->IsOn()) {
            return;
        }
        if (const Ptr<UILoginProtocolData> data = GetData(); data && data->callback) {
            data->callback(true);
        }
    }
    WndMgr::Hide(Name);
}

} // namespace Q7::ScriptCore
