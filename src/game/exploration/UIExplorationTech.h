#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

namespace cspb {
class ExplorationResearchInfosNtf;
}

namespace Q7::ScriptGame::Exploration {

struct UIExplorationTechData : UIData
{
    Ptr<cspb::ExplorationResearchInfosNtf> ResearchNtf;
};

struct UIExplorationTechView : UIView
{
    UIExplorationTechView() : UIView("Exploration/Prefab/UIExplorationTech") {}

    UIClick OnreturnBtnClick{this, "windowRoot/Body/titleBg/returnBtn"};
};

/// The exploration research window, opened with the server's research levels; its code only closes it. Main thread
/// only.
class UIExplorationTech final : public UIWndOf<UIExplorationTechView, UIExplorationTechData>
{
protected:
    void OnLoad() override;
};

} // namespace Q7::ScriptGame::Exploration
