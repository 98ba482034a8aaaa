/*
 * Polls the hook anew at each check, so clearing it also ends the wait.
 */
#include "engine/assets/LoadHold.h"

#include <utility>

namespace engine {

Wait LoadHold::WhileHeld(std::string path)
{
    return WaitWhile([path = std::move(path)] { return Hook && Hook(path); });
}

} // namespace engine
