#include "game/hud/UIHudAlertContainer.h"

namespace Q7::ScriptGame {

void UIHudAlertContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnProtestAlertClick = {this, [] { OnProtestAlertClick(); }};
}

void UIHudAlertContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    V->AlertProtest->SetActive(false);
    // TODO(storm): the storm alerts refresh here (RefreshStorm), and `Update` counts their time down.
}

} // namespace Q7::ScriptGame
