#pragma once

#include "devtools/console/ConsoleRegistry.h"

#include <string>
#include <vector>

namespace DebugConosle {

/// What marks a method as a console command: its description (for preset commands a menu path "group/leaf"),
/// whether it belongs to the preset menu, and whether it takes the rest of the line as one text.
struct DebugConsoleItemAttribute
{
    std::string Info;
    bool IsPreset = false;
    bool IsListString = false;
};

/// One method of a class of console commands.
struct ConsoleMethod
{
    std::string Name;
    DebugConsoleItemAttribute Item;
    std::vector<ConsoleParameter> Parameters;
    ConsoleFunction Function;
    bool IsPublic = true; ///< A method that is not public is not registered.
};

/// A class of console commands: its methods in the order it declares them.
struct ConsoleCommandType
{
    std::string Name;
    std::vector<ConsoleMethod> Methods;
};

} // namespace DebugConosle
