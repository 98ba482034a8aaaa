#include "game/RegisterTypes.h"

#include "game/kit/KitTypes.h"

namespace Q7::ScriptGame {

void RegisterTypes()
{
    RegisterKitTypes();
}

} // namespace Q7::ScriptGame
