#pragma once

#include "engine/tasks/Task.h"
#include "script/Fwd.h"

namespace Q7::ScriptCore::ModuleRegister {

/// Lets `ModuleConfig` call for `RegisterModuleCore`. Once, at start-up.
void Install();

/// Registers this library's long-lived managers, and ends a frame later. Runs again after every log-out.
Task<bool> RegisterModuleCore();

} // namespace Q7::ScriptCore::ModuleRegister
