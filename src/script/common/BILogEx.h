#pragma once

#include "script/Fwd.h"

#include <string>
#include <vector>

namespace Q7::ScriptCore::BILogEx {

/// Whether each trace is also logged.
inline bool IsDebug = false;

/// Records a step of the player's first time in the game.
void UserFte(const std::string& task_id, const std::string& task_type, const std::vector<std::string>& args = {});

} // namespace Q7::ScriptCore::BILogEx
