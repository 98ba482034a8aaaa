#pragma once

#include "script/Fwd.h"

namespace Q7::ScriptCore {} // namespace Q7::ScriptCore

namespace Q7::ScriptGame {

using namespace Q7::ScriptCore;

} // namespace Q7::ScriptGame
