#include "devtools/console/ConsoleRegistry.h"

#include "base/log/Log.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "engine/loop/FrameLoop.h"

namespace DebugConosle {

ConsoleRegistry& ConsoleRegistry::I()
{
    static ConsoleRegistry registry;
    [[maybe_unused]] static const bool hooked = [] {
        // The commands are the run's: they call into its console, its GM tools and its managers, which end with it,
        // and a next run of the engine registers its own as it sets them up.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { registry.Clear(); });
        return true;
    }();
    return registry;
}

bool ConsoleRegistry::Register(const std::string& name, const std::string& description,
                               std::vector<ConsoleParameter> parameters, ConsoleFunction function)
{
    const std::string trimmed = base::Trim(name);
    if (trimmed.empty() || trimmed.find_first_of(" \t") != std::string::npos) {
        base::LogWarning("The console refuses the command name '" + name + "'");
        return false;
    }
    Command command{trimmed, description, std::move(parameters), std::move(function)};
    for (Command& known : m_Commands) {
        if (known.Name == trimmed) {
            known = std::move(command);
            return true;
        }
    }
    m_Commands.push_back(std::move(command));
    return true;
}

const ConsoleRegistry::Command* ConsoleRegistry::Find(const std::string& name) const
{
    for (const Command& command : m_Commands) {
        if (command.Name == name) {
            return &command;
        }
    }
    return nullptr;
}

void ConsoleRegistry::Run(const std::vector<std::string>& words)
{
    if (words.empty()) {
        return;
    }
    const Command* command = Find(words[0]);
    if (!command) {
        base::LogWarning("Command not found: " + words[0]);
        return;
    }
    if (words.size() - 1 != command->Parameters.size()) {
        base::LogWarning("The command " + command->Name + " takes " + std::to_string(command->Parameters.size()) +
                         " arguments, not " + std::to_string(words.size() - 1));
        return;
    }
    std::vector<ConsoleValue> values;
    for (size_t index = 0; index < command->Parameters.size(); ++index) {
        const std::string& word = words[index + 1];
        if (command->Parameters[index].Kind == ConsoleParameterKind::Int32) {
            const std::optional<std::int32_t> number = base::TryParse<std::int32_t>(word);
            if (!number) {
                base::LogWarning("The argument " + command->Parameters[index].Name + " of " + command->Name +
                                 " must be a whole number, not '" + word + "'");
                return;
            }
            values.emplace_back(*number);
        } else {
            values.emplace_back(word);
        }
    }
    // A copy, since a command may register commands.
    const ConsoleFunction function = command->Function;
    std::string result;
    if (!base::Guarded([&] { result = function(values); })) {
        return;
    }
    if (!result.empty()) {
        base::LogInfo(result);
    }
}

} // namespace DebugConosle
