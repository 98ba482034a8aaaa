#pragma once

#include "base/math/Vector2.h"
#include "mapgen/SampleWorldDecorations.h"
#include "mapgen/SampleWorldMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Where the sample world's islands, cities and raft stand, from its seed, before they become layers and files.

namespace mapgen::sampleworld {

using base::Vector2;

/// Sizes in metres. One world of scale 1 is 20 ground tiles a side.
inline constexpr float kWorldSize = 1800;
inline constexpr float kGroundTile = 90;
inline constexpr float kFrontTile = 180;
inline constexpr float kFogTile = 300;
inline constexpr float kShoalTile = 90;
inline constexpr float kTerritoryTile = 30;
inline constexpr float kObstacleCell = 30;
inline constexpr int32_t kFogTileKinds = 15;
/// The ground's disc of sand around a corner, as its tiles draw it.
inline constexpr float kSandDiscRadius = 64;
/// How far from the raft the fog is opened, in a world of scale 1.
inline constexpr float kExploredReach = 650;
/// No palm or rock of an island stands this near a city's middle.
inline constexpr float kCityClearing = 36;

/// Detail levels by camera height.
inline constexpr std::array<float, 3> kLODHeights = {0, 120, 400};

/// Layers, templates and objects share the map's ids: the overlay layers' ids lie above the templates'.
inline constexpr int32_t kOverlayLayerIDs = 1000;

/// The model templates, by id.
enum TemplateID : int32_t
{
    SmallIsland = 1,
    MediumIsland,
    LargeIsland,
    City1,
    City2,
    City3,
    HomeRaft,
    Palm,
    Rail,
    Tunnel,
    BorderBuoy,
    Current,
    DecorationTile,
    Rock,
};

/// The asset path of a model of the map's models folder.
std::string ModelPath(const std::string& name);

/// Chance from the seed alone, so that a world never changes with the library's distributions.
class Dice
{
public:
    explicit Dice(uint64_t seed) : mEngine(seed) {}

    float Range(float min, float max)
    {
        const double unit = static_cast<double>(mEngine() >> 11) / static_cast<double>(uint64_t(1) << 53);
        return min + static_cast<float>(unit) * (max - min);
    }
    int32_t Int(int32_t min, int32_t max) { return min + static_cast<int32_t>(mEngine() % uint64_t(max - min)); }

private:
    std::mt19937_64 mEngine;
};

struct Island
{
    Vector2 centre;
    float radius = 0;
    TemplateID model = SmallIsland;
};

struct City
{
    int32_t id = 0;
    Vector2 position;
    int32_t level = 1;
};

/// Where everything of the world stands, before it becomes layers.
struct World
{
    float size = 0;
    Vector2 raft;
    std::vector<Island> islands;
    std::vector<City> cities;

    /// The island under a point, or -1 for the open sea.
    int32_t IslandAt(Vector2 p) const
    {
        for (size_t i = 0; i < islands.size(); ++i) {
            if (Vector2::Distance(p, islands[i].centre) <= islands[i].radius) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    /// Whether the ground's corner at a point is sand: well inside an island, so that the disc of sand that the
    /// ground draws around the corner stays within the island's beach and reef. The home raft floats on open water.
    bool IsSandCorner(Vector2 p) const
    {
        return std::any_of(islands.begin(), islands.end(), [&](const Island& island) {
            return Vector2::Distance(p, island.centre) + kSandDiscRadius <=
                   island.radius + SampleWorldDecorations::kReefBeyondShore;
        });
    }
    int32_t Cells(float tile) const { return static_cast<int32_t>(std::lround(size / tile)); }
    /// Whether a fog corner is opened: it lies within the explored reach of the raft.
    bool IsExploredCorner(Vector2 corner) const
    {
        return Vector2::Distance(corner, raft) < kExploredReach * size / kWorldSize;
    }
    /// Whether the fog over a point is open. The fog opens around its tiles' corners, a quarter of each of the four
    /// tiles that meet there, so a point is open when the corner nearest to it is.
    bool IsExplored(Vector2 p) const
    {
        const auto nearest = [](float v) { return std::round(v / kFogTile) * kFogTile; };
        return IsExploredCorner({nearest(p.x), nearest(p.y)});
    }
};

/// The islands rise by chance from the seed, none too near the raft or another; a city stands on every island that is
/// not small.
World MakeWorld(const SampleWorldOptions& options);

} // namespace mapgen::sampleworld
