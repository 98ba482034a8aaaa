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
    /// Quit after the first frame that shows the city, telling how long the start took.
    bool QuitInCity = false;
    std::string ContentFolder;
    /// The back end to talk to; without one the client calls nobody.
    std::string SettingsFile;
    /// The player's profile; by default under the user's data folder.
    std::string DataFolder;
    /// A scene of the content to open in place of the game's boot; empty for the game.
    std::string Scene;
    /// For developers: once the city is shown, enter the world map, "game" or "demo"; empty for neither.
    std::string WorldMap;
    /// For developers: draw the debug lines that features leave in the world.
    bool DebugDraw = false;
};

} // namespace app
