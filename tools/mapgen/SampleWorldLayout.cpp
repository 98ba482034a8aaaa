/*
 * Places the raft, islands and cities of a world from the options' seed and scale alone. MakeWorld
 * draws the islands first and the cities after them from one Dice, whose state every draw
 * advances, so adding, dropping or reordering a draw moves whatever is drawn later.
 */
#include "mapgen/SampleWorldLayout.h"

#include "base/text/Format.h"

#include <numbers>

namespace mapgen::sampleworld {

std::string ModelPath(const std::string& name)
{
    return base::Concat("Assets/Q7/Res/Map/Models/", name, ".prefab");
}

World MakeWorld(const SampleWorldOptions& options)
{
    World world;
    world.size = kWorldSize * static_cast<float>(options.scale);
    world.raft = {world.size / 2, world.size / 2};
    Dice dice(options.seed);
    const int32_t islandCount = 18 * options.scale * options.scale;
    // The cap of 50 tries for each wanted island ends the loop when the sea grows too full, so a
    // world may hold fewer islands than asked: at scale 1, at most 900 tries for 18.
    for (int attempt = 0; attempt < islandCount * 50 && std::ssize(world.islands) < islandCount; ++attempt) {
        Island island;
        island.radius = dice.Range(40, 110);
        island.centre = {dice.Range(150, world.size - 150), dice.Range(150, world.size - 150)};
        if (Vector2::Distance(island.centre, world.raft) < island.radius + 150) {
            continue;
        }
        const bool crowded = std::any_of(world.islands.begin(), world.islands.end(), [&](const Island& other) {
            return Vector2::Distance(island.centre, other.centre) < island.radius + other.radius + 40;
        });
        if (crowded) {
            continue;
        }
        island.model = island.radius < 60 ? SmallIsland : island.radius < 85 ? MediumIsland : LargeIsland;
        world.islands.push_back(island);
    }
    // A city stands on every island that is not small, in the order in which the islands rose.
    int32_t cityID = 1;
    for (const Island& island : world.islands) {
        if (island.model != SmallIsland) {
            const float angle = dice.Range(0, 2 * std::numbers::pi_v<float>);
            const Vector2 offset(std::cos(angle) * island.radius * 0.3f, std::sin(angle) * island.radius * 0.3f);
            // Int leaves out its upper bound, so levels run from 1 to 3.
            world.cities.push_back({cityID++, island.centre + offset, dice.Int(1, 4)});
        }
    }
    return world;
}

} // namespace mapgen::sampleworld
