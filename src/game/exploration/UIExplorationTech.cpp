/*
 * Wires the window's return button on load to close the window.
 */
#include "game/exploration/UIExplorationTech.h"

namespace Q7::ScriptGame::Exploration {

void UIExplorationTech::OnLoad()
{
    V->OnreturnBtnClick = {this, &UIExplorationTech::OnCloseClickSelf};
}

} // namespace Q7::ScriptGame::Exploration
