#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame::Guide {

struct UIFTEMaskView : QEL::UI::UIView
{
    UIFTEMaskView() : UIView("FTE/Prefab/UIFTEMask") {}
};

/// Keeps the player's taps from the city and the HUD while a forced guide runs; its template decides what it covers.
class UIFTEMask final : public QEL::UI::UIWndOf<UIFTEMaskView>
{};

} // namespace Q7::ScriptGame::Guide
