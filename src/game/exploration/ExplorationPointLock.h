#pragma once

#include "game/Fwd.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Q7::ScriptGame::Exploration {

/// The go button of a point's window, where the fog over the point or an unmet condition of its position holds it
/// back: the button's state for it (0 the fog, 1 a condition), or nothing, the texts untouched, where nothing holds it
/// back or the position has no row. Held back, the button reads that it is locked and `unlockText` says what unlocks
/// it. Shared by the point windows, whose button states these are.
std::optional<int> ShowPointLock(int32_t posCfgId, QELText& okButtonText, QELText& unlockText);

/// Answers a tap on a button that `ShowPointLock` held back in `state`: tells the player why and closes the window
/// through `close`. Any other state does nothing.
void AnswerPointLock(int state, const std::function<void()>& close);

} // namespace Q7::ScriptGame::Exploration
