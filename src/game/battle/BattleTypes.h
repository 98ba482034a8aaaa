#pragma once

namespace Q7::ScriptGame {

/// The card battle's windows.
void RegisterBattleTypes();

} // namespace Q7::ScriptGame
