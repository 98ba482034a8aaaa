#pragma once

#include "devtools/console/DebugConsoleItem.h"

namespace DebugConosle {

/// The console's command "eval": the rest of the line is one expression, evaluated in the main context against the
/// libraries registered with the evaluator; the value or the error goes to the log.
class ExpressionCommand
{
public:
    static const ConsoleCommandType& Type();
    /// The text that the console shows for a line.
    static std::string Evaluate(const std::string& line);
};

} // namespace DebugConosle
