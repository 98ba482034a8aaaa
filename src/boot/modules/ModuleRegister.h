#pragma once

#include "engine/tasks/Task.h"

namespace Q7::ScriptGame::ModuleRegister {

/// The names under which `ModuleConfig` calls for `RegisterGameModules`.
inline constexpr const char* TypeName = "Q7.ScriptGame.Module.ModuleRegister";
inline constexpr const char* MethodName = "RegisterGameModules";

/// Lets `ModuleConfig` call for the registrations of every library. Once, at start-up.
void Install();

/// Registers the game's feature modules in their fixed order, which is also the order of their events, and ends a
/// frame later with true. A module whose `Init` throws is logged, and the rest still register.
engine::Task<bool> RegisterGameModules();

} // namespace Q7::ScriptGame::ModuleRegister
