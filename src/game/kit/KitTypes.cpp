#include "game/kit/KitTypes.h"

namespace Q7::ScriptGame {

void RegisterKitTypes() {}

} // namespace Q7::ScriptGame
