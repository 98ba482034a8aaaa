#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace app {

/// What the command line asks for.
struct Options
{
    /// Binds the fields, which must stay in place until the parser has run.
    void AddTo(CLI::App& parser);

    bool Offscreen = false;
    std::string Screenshot;
    std::optional<double> QuitAfter;
    std::string ContentFolder;
};

} // namespace app
