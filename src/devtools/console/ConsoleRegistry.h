#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace DebugConosle {

enum class ConsoleParameterKind
{
    Text,
    Int32,
};

struct ConsoleParameter
{
    std::string Name;
    ConsoleParameterKind Kind = ConsoleParameterKind::Text;
};

/// A word of a command line, converted to its parameter's kind.
using ConsoleValue = std::variant<std::string, std::int32_t>;
/// Runs a command; a text that is not empty is logged.
using ConsoleFunction = std::function<std::string(const std::vector<ConsoleValue>& values)>;

/// The console's commands by name. A later registration under a name replaces the earlier one. Reports go to the
/// engine log, which the console shows. The commands end with the run of the engine. Main thread only.
class ConsoleRegistry
{
public:
    struct Command
    {
        std::string Name;
        std::string Description;
        std::vector<ConsoleParameter> Parameters;
        ConsoleFunction Function;
    };

    static ConsoleRegistry& I();

    /// Refuses, and logs, a name that is empty or holds a blank.
    bool Register(const std::string& name, const std::string& description, std::vector<ConsoleParameter> parameters,
                  ConsoleFunction function);
    const Command* Find(const std::string& name) const;
    const std::vector<Command>& Commands() const { return m_Commands; }
    /// The first word names the command and each further word is one argument. Logs an unknown command, a wrong
    /// number of arguments, an argument that does not convert, a failure of the command and a result.
    void Run(const std::vector<std::string>& words);
    void Clear() { m_Commands.clear(); }

private:
    std::vector<Command> m_Commands;
};

} // namespace DebugConosle
