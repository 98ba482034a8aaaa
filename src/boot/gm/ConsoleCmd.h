#pragma once

#include "devtools/console/DebugConsoleItem.h"

namespace DebugConosle {
class DebugConsoleMain;
}

namespace Q7::ScriptCore {

/// The game's commands for the developer console: resources and free GM requests to the server, weather, the server,
/// environment and player of the next log-in, a new device identity, and sound tests.
class ConsoleCmd
{
public:
    static const DebugConosle::ConsoleCommandType& Type();
    /// Registers the commands with the console, has the server's answer to every GM request shown in it, and lets
    /// its expressions name the game's managers.
    static void Register(DebugConosle::DebugConsoleMain& console);

    static void addasset(const std::string& id, int num);
    static void gm(const std::string& cmd);
    static void cenv(const std::string& cmd);
};

} // namespace Q7::ScriptCore
