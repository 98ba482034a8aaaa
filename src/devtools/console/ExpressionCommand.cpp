#include "devtools/console/ExpressionCommand.h"

#include "base/log/Log.h"
#include "devtools/evaluation/Context.h"
#include "devtools/reflection/ExpressionError.h"
#include "devtools/reflection/Library.h"

namespace DebugConosle {

std::string ExpressionCommand::Evaluate(const std::string& line)
{
    Xpron::Context& context = Xpron::Context::Create();
    context.WithReferences(Xpron::Registry::All());
    try {
        const Xpron::EvaluationResult result = context.Evaluate(line);
        return result.WithReturn ? result.ToString() : "(no value)";
    } catch (const Xpron::ExpressionError& error) {
        return std::string("Error: ") + error.what();
    }
}

const ConsoleCommandType& ExpressionCommand::Type()
{
    static const ConsoleCommandType type{"ExpressionCommand",
                                         {ConsoleMethod{.Name = "eval",
                                                        .Item = {.Info = "求值/表达式", .IsListString = true},
                                                        .Parameters = {{"expression", ConsoleParameterKind::Text}},
                                                        .Function = [](const std::vector<ConsoleValue>& values) {
                                                            return Evaluate(std::get<std::string>(values.at(0)));
                                                        }}}};
    return type;
}

} // namespace DebugConosle
