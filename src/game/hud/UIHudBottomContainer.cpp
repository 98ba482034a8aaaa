#include "game/hud/UIHudBottomContainer.h"

#include "game/kit/redpoint/RedPointUnit.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame {

void UIHudBottomContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    V->BuildRedPoint->SetRedPointPath("Root/Building", RedPointType::NUMBER);
    V->ExplorationRedPoint->SetRedPointPath("Root/Exploration", RedPointType::RED);
    // TODO(feature): the message board's first three worker comments go here.
    V->ChatContent->SetText("");
}

void UIHudBottomContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    V->BuildRedPoint->Refresh();
    V->ExplorationRedPoint->Refresh();
}

} // namespace Q7::ScriptGame
