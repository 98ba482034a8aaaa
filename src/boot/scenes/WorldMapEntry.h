#pragma once

#include <optional>
#include <string_view>

namespace Q7::ScriptCore::BootFlow {

/// How the developer option shows the world map.
enum class WorldMapEntry
{
    /// The game's own world map, through the enter-map node.
    Game,
    /// The demo host, which drives every layer of the sample world.
    Demo,
};

/// The developer's way into the world map from the city and back; no flow of the game goes there yet. Main thread.
namespace WorldMap {

/// "game" or "demo"; none for another text.
std::optional<WorldMapEntry> ParseEntry(std::string_view text);

/// "city2worldmap": the city goes off and the world map comes up. Once it is up, the Escape key (or the window's back
/// action) goes back to the city, as `BackToCity` does.
void Enter(WorldMapEntry entry);
/// "worldmap2city": the world map goes down, with its view on the server, and the city comes back.
void BackToCity();
/// Enters once, at the end of the first frame that shows the city.
void EnterOnceInCity(WorldMapEntry entry);
/// Whether the world map is up: entered and not left.
bool IsEntered();

} // namespace WorldMap
} // namespace Q7::ScriptCore::BootFlow
