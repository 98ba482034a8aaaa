#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIContainer.h"

namespace Q7::ScriptGame {

struct UIHudAvatarContainerView : UIView
{
    UIHudAvatarContainerView() : UIView("HUD/Prefab/Container/UIHudAvatarContainer") {}
};

/// The player's portrait in the HUD's corner; it has no behaviour of its own.
class UIHudAvatarContainer final : public UIContainerOf<UIHudAvatarContainerView>
{};

} // namespace Q7::ScriptGame
