#include "boot/scenes/WorldMapEntry.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/frontend/MapDemoHost.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/CityTerritoryLayer.h"
#include "map/layers/CityTerritoryLayerData.h"
#include "map/layers/RuntimeShapeLayer.h"
#include "map/layers/SplitFogLayer.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/terrain/VaryingTileSizeTerrainLayerData.h"
#include "support/play/PlayTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace test {
namespace {

namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;
using base::Color32;
using base::Ptr;
using base::Vector3;
using engine::Texture2D;
using Q7::ScriptCore::BootFlow::WorldMapEntry;
using QEL::Map::MapCameraMgr;
using QEL::Map::MapMgr;

struct Island
{
    Vector3 centre;
    float radius;
};

/// The islands of the current map, from the circles of its shape layer that name them.
std::vector<Island> Islands()
{
    std::vector<Island> islands;
    const Ptr<QEL::Map::MapLayerBase> layer = QEL::Map::Map::currentMap()->GetTypedLayer("RuntimeShapeLayer");
    const auto shapes = layer ? layer->GetLayerData().As<QEL::Map::ShapeLayerData>() : nullptr;
    if (!shapes) {
        return islands;
    }
    for (QEL::Map::ModelData* shape : shapes->GetHitShapeData(-1e6f, -1e6f, 1e6f, 1e6f)) {
        if (const auto* circle = dynamic_cast<const QEL::Map::CircleShapeData*>(shape)) {
            islands.push_back({circle->GetPosition(), circle->radius()});
        }
    }
    return islands;
}

/// The middles of the shoals of the current map's varying ground, big tiles first.
std::vector<Vector3> Shoals()
{
    std::vector<Vector3> shoals;
    const Ptr<QEL::Map::MapLayerBase> layer = QEL::Map::Map::currentMap()->varyingTileSizeTerrainLayer();
    const auto ground = layer ? layer->GetLayerData().As<QEL::Map::VaryingTileSizeTerrainLayerData>() : nullptr;
    if (!ground) {
        return shoals;
    }
    for (const auto& big : ground->bigTiles()) {
        shoals.push_back(ground->FromCoordinateToWorldPosition(big->x, big->y) +
                         Vector3(static_cast<float>(big->width) * ground->tileWidth() / 2, 0,
                                 static_cast<float>(big->height) * ground->tileHeight() / 2));
    }
    for (int32_t y = 0; y < ground->verticalTileCount(); ++y) {
        for (int32_t x = 0; x < ground->horizontalTileCount(); ++x) {
            const QEL::Map::VaryingTileSizeTerrainTileData* tile = ground->GetTile(x, y);
            if (tile && !tile->bigTile()) {
                shoals.push_back(ground->FromCoordinateToWorldPositionCenter(x, y));
            }
        }
    }
    return shoals;
}

/// What the sample world looks like from the heights at which a player sees it, in the game's map and in the demo
/// host: a sea of islands with their shallows, cities and the home raft, the routes between them and the fog at the
/// world's edge.
class WorldMapLooksPlay : public PlayTest
{
protected:
    void Enter(WorldMapEntry entry)
    {
        Boot();
        PlayUntil([] { return IsInCity(); }, 60);
        PlayFor(0.5);
        WorldMap::Enter(entry);
        PlayUntil([] { return QEL::Map::Map::currentMap() && CurrentScene() == "QEL_WorldMap"; }, 60);
        PlayFor(2);
    }

    /// The camera over (x, z) at that height, and the time that the layers' streaming takes.
    void LookAt(float x, float z, float height)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, height),
                                                  nullptr);
        PlayFor(1.5);
    }

    /// The picture's pixel over a point of the world, or none when the point is off the screen.
    static std::optional<Color32> Over(const Ptr<Texture2D>& picture, Vector3 point)
    {
        const base::Ref<engine::Camera> camera = MapCameraMgr::MapCamera()->firstCamera();
        // The picture may be smaller than the screen.
        const float scale = static_cast<float>(picture->Width()) / engine::Screen::Size().x;
        const Vector3 screen = camera->WorldToScreenPoint(point) * scale;
        if (screen.z <= 0 || screen.x < 1 || screen.y < 1 || screen.x >= static_cast<float>(picture->Width() - 1) ||
            screen.y >= static_cast<float>(picture->Height() - 1)) {
            return std::nullopt;
        }
        return picture->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    static int Difference(Color32 a, Color32 b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    static bool IsOpenSea(Color32 pixel) { return Difference(pixel, kSea) < 24; }

    /// How many of the islands whose middle is on the screen show land or shallows there, and how many are on it.
    static std::pair<int, int> IslandsSeen(const Ptr<Texture2D>& picture)
    {
        int seen = 0;
        int onScreen = 0;
        for (const Island& island : Islands()) {
            if (const std::optional<Color32> pixel = Over(picture, island.centre + Vector3(0, 2, 0))) {
                ++onScreen;
                seen += IsOpenSea(*pixel) ? 0 : 1;
            }
        }
        return {seen, onScreen};
    }

    /// How many pixels of two pictures of the same view differ.
    static int Changed(const Ptr<Texture2D>& before, const Ptr<Texture2D>& after)
    {
        int changed = 0;
        for (int y = 0; y < before->Height(); ++y) {
            for (int x = 0; x < before->Width(); ++x) {
                changed += Difference(before->GetPixel(x, y), after->GetPixel(x, y)) > 12 ? 1 : 0;
            }
        }
        return changed;
    }

    /// The view that was pictured, seen again after the camera went far across the world and came back.
    void ExpectTheSameAfterATripAcross(const std::string& name, float x, float z, float height)
    {
        LookAt(x, z, height);
        const Ptr<Texture2D> before = Pictures.Save(name + "-before");
        for (const auto& [tx, tz] : {std::pair(300.0f, 1500.0f), std::pair(1500.0f, 300.0f), std::pair(x, z)}) {
            for (int step = 1; step <= 6; ++step) {
                const Vector3 from = QEL::Map::Map::currentMap()->viewCenter();
                LookAt(from.x + (tx - from.x) * static_cast<float>(step) / 6,
                       from.z + (tz - from.z) * static_cast<float>(step) / 6, height);
            }
        }
        LookAt(x, z, height);
        const Ptr<Texture2D> after = Pictures.Save(name + "-after");
        EXPECT_LT(Changed(before, after), before->Width() * before->Height() / 200)
            << "the same view, with no tile missing or changed";
    }

    /// How many of the islands and shoals whose middle is on the screen show open sea there, and how many are on it.
    static std::pair<int, int> HolesIn(const Ptr<Texture2D>& picture, const std::vector<Vector3>& middles)
    {
        int holes = 0;
        int onScreen = 0;
        for (const Vector3& middle : middles) {
            if (const std::optional<Color32> pixel = Over(picture, middle)) {
                ++onScreen;
                holes += IsOpenSea(*pixel) ? 1 : 0;
            }
        }
        return {holes, onScreen};
    }

    static constexpr Color32 kSea{63, 127, 156, 255};
    static constexpr Vector3 kRaft{900, 2, 900};
};

TEST_F(WorldMapLooksPlay, TheGameMapShowsItsIslandsAndTheRaftFarMiddleAndNearAndTheSameViewAfterATrip)
{
    Enter(WorldMapEntry::Game);
    // From the top, most of the world's islands are on the screen, each with its shallows.
    LookAt(900, 1000, 900);
    const Ptr<Texture2D> far = Pictures.Save("worldlooks-game-far");
    const auto [seenFar, onScreenFar] = IslandsSeen(far);
    EXPECT_GT(onScreenFar, 1);
    EXPECT_EQ(seenFar, onScreenFar);

    const Island island = Islands().at(0);
    LookAt(island.centre.x, island.centre.z, 250);
    const auto [seenMiddle, onScreenMiddle] = IslandsSeen(Pictures.Save("worldlooks-game-middle"));
    EXPECT_GT(onScreenMiddle, 0);
    EXPECT_EQ(seenMiddle, onScreenMiddle);

    // Near, the raft's deck of planks and its huts.
    LookAt(900, 900, 90);
    const std::optional<Color32> deck = Over(Pictures.Save("worldlooks-game-raft-near"), kRaft + Vector3(0, 0, -25));
    ASSERT_TRUE(deck);
    EXPECT_GT(deck->r, deck->b + 30) << "wood, not the sea";

    // A city on its island, where the server's city stands.
    LookAt(972, 1132, 70);
    Screenshot("worldlooks-game-city-near");

    ExpectTheSameAfterATripAcross("worldlooks-game-trip", 900, 1000, 250);
}

TEST_F(WorldMapLooksPlay, TheDemoHostShowsEveryLayerKindOfTheSampleWorld)
{
    Enter(WorldMapEntry::Demo);
    const Ptr<QEL::Map::Map> map = QEL::Map::Map::currentMap();

    // From the top: the islands, the cities, the rails from the raft.
    LookAt(900, 1000, 900);
    const auto [seen, onScreen] = IslandsSeen(Pictures.Save("worldlooks-demo-far"));
    EXPECT_GT(onScreen, 1);
    EXPECT_EQ(seen, onScreen);

    // The fog lies over the world's edge and its corners, beyond the explored seas around the raft.
    LookAt(1500, 1500, 500);
    const Ptr<Texture2D> corner = Pictures.Save("worldlooks-demo-fog-edge");
    const Color32 fog = corner->GetPixel(corner->Width() / 2, corner->Height() / 2);
    EXPECT_GT(std::min({fog.r, fog.g, fog.b}), 200) << "the fog in the world's corner";
    // Seen from far, where one plane draws the fog from its mask of a texel for each quarter tile, its edge fades into
    // the sea over a band of pixels rather than stepping along the texels' borders.
    LookAt(1500, 1500, 900);
    const Ptr<Texture2D> far = Pictures.Save("worldlooks-demo-fog-edge-far");
    // The first row in which the fog in the middle gives way to the sea on its left.
    int lastFog = -1;
    int firstSea = -1;
    for (int row = 0; row < far->Height() && firstSea < 0; ++row) {
        lastFog = -1;
        for (int x = far->Width() / 2; x >= 0 && firstSea < 0; --x) {
            const Color32 pixel = far->GetPixel(x, row);
            if (std::min({pixel.r, pixel.g, pixel.b}) > 200) {
                lastFog = x;
            } else if (IsOpenSea(pixel) && lastFog >= 0) {
                firstSea = x;
            }
        }
    }
    ASSERT_GE(firstSea, 0) << "no edge of the fog in the far view";
    EXPECT_GT(lastFog - firstSea, 4) << "the fog's edge, from x " << lastFog << " to the sea at " << firstSea;

    // Over the middle, the raft with the circle of buoys around its waters, the lighthouse, the rails and the lanes.
    LookAt(900, 880, 250);
    Screenshot("worldlooks-demo-home-middle");
    LookAt(940, 900, 110);
    Screenshot("worldlooks-demo-home-near");

    // The shoals of the open sea, a broad bank and a sandbank, paler than the sea around them and under no fog.
    const std::vector<Vector3> shoals = Shoals();
    ASSERT_GE(shoals.size(), 2u);
    for (const auto& [shoal, name] : {std::pair(shoals.front(), "broad"), std::pair(shoals.back(), "small")}) {
        LookAt(shoal.x, shoal.z, 250);
        const std::optional<Color32> pixel = Over(Pictures.Save(std::string("worldlooks-demo-shoal-") + name), shoal);
        ASSERT_TRUE(pixel);
        EXPECT_FALSE(IsOpenSea(*pixel)) << "a shoal at " << shoal.x << ", " << shoal.z;
        EXPECT_LT(std::min({pixel->r, pixel->g, pixel->b}), 200) << "not under the fog";
    }

    // The territories of the cities: the near disc in its colour, and far off the block through its mask, also after
    // a recolouring.
    const auto territories = map->GetTypedLayer("CityTerritoryLayer").As<QEL::Map::CityTerritoryLayer>();
    ASSERT_TRUE(territories);
    // The city nearest to the raft, in the explored seas.
    const QEL::Map::CityTerritoryData* nearest = nullptr;
    for (const auto& territory : territories->GetSubLayer(0)->territories()) {
        if (!nearest ||
            Vector3::Distance(territory->cityPosition(), kRaft) < Vector3::Distance(nearest->cityPosition(), kRaft)) {
            nearest = territory.Get();
        }
    }
    ASSERT_TRUE(nearest);
    const QEL::Map::CityTerritoryData& city = *nearest;
    const Vector3 at = city.cityPosition();
    const base::Color own = city.color();
    // A deep red, unlike any of the sample's own territory colours.
    territories->SetTerritoryColor(city.territoryID(), base::Color(0.8f, 0.1f, 0.1f, 0.8f));
    LookAt(at.x, at.z - 40, 120);
    Screenshot("worldlooks-demo-city-near");
    LookAt(at.x, at.z, 380);
    ASSERT_GT(territories->GetCurrentLOD(), 0);
    const std::optional<Color32> recoloured =
        Over(Pictures.Save("worldlooks-demo-territory-far"), at + Vector3(0, 5.8f, -45));
    ASSERT_TRUE(recoloured);
    EXPECT_GT(recoloured->r, recoloured->g + 60) << "red far off";
    EXPECT_GT(recoloured->r, recoloured->b + 60);
    territories->SetTerritoryColor(city.territoryID(), own);

    // Low over the shore of an island in the explored seas, away from every city's territory: palms, rocks and the
    // grass of the detail sprites.
    const auto fogLayer = map->GetTypedLayer("SplitFogLayer").As<QEL::Map::SplitFogLayer>();
    ASSERT_TRUE(fogLayer);
    // Whether the mask's texel of the quarter tile over a point is cleared.
    const auto open = [&](Vector3 point) {
        const QEL::Map::SplitFogLayerData& data = *fogLayer->layerData();
        const auto quarter = [](float v, float tile) { return static_cast<int>(std::floor(v / (tile / 2))); };
        const int x = quarter(point.x - data.layerOffset().x, data.tileWidth());
        const int y = quarter(point.z - data.layerOffset().z, data.tileHeight());
        const int columns = 2 * data.horizontalTileCount();
        return x >= 0 && y >= 0 && x < columns && y < 2 * data.verticalTileCount() &&
               data.maskPixels().at(static_cast<size_t>(x + y * columns)).a == 0;
    };
    const auto unclaimed = [&](Vector3 point) {
        constexpr float kWidestTerritory = 86;
        return std::ranges::none_of(territories->GetSubLayer(0)->territories(), [&](const auto& territory) {
            return Vector3::Distance(point, territory->cityPosition()) < kWidestTerritory;
        });
    };
    std::optional<Vector3> shore;
    for (const Island& island : Islands()) {
        for (int k = 0; k < 12 && !shore; ++k) {
            const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 6;
            const Vector3 point = island.centre + Vector3(std::cos(angle), 0, std::sin(angle)) * (0.7f * island.radius);
            // The camera looks from the south, through the fog's height above the point.
            const bool seen = open(point) && open(point + Vector3(-20, 0, -45)) && open(point + Vector3(20, 0, -45));
            if (seen && unclaimed(point)) {
                shore = point;
            }
        }
    }
    ASSERT_TRUE(shore) << "an island's shore in the explored seas that no territory covers";
    LookAt(shore->x, shore->z, 40);
    Screenshot("worldlooks-demo-island-low");

    ExpectTheSameAfterATripAcross("worldlooks-demo-trip", 900, 1000, 250);
}

TEST_F(WorldMapLooksPlay, TheDemoHostPansTheWholeWorldAtEachLevelWithNoHoleAndNothingFlickering)
{
    Enter(WorldMapEntry::Demo);
    std::vector<Vector3> middles;
    for (const Island& island : Islands()) {
        middles.push_back(island.centre + Vector3(0, 2, 0));
    }
    for (const Vector3& shoal : Shoals()) {
        middles.push_back(shoal);
    }
    // A height for each detail level, and stops close enough that together they see the whole world.
    struct Pan
    {
        float height;
        int stops;
    };
    int seen = 0;
    for (const Pan pan : {Pan{110, 6}, Pan{250, 5}, Pan{600, 3}}) {
        for (int row = 0; row < pan.stops; ++row) {
            for (int column = 0; column < pan.stops; ++column) {
                const float step = 1800.0f / static_cast<float>(pan.stops);
                LookAt(step * (static_cast<float>(column) + 0.5f), step * (static_cast<float>(row) + 0.5f), pan.height);
                const std::string name = "worldlooks-pan-" + std::to_string(static_cast<int>(pan.height)) + "-" +
                                         std::to_string(row) + "-" + std::to_string(column);
                const Ptr<Texture2D> picture = Pictures.Save(name);
                const auto [holes, onScreen] = HolesIn(picture, middles);
                EXPECT_EQ(holes, 0) << name << ": an island or a shoal is missing";
                seen += onScreen;
                // Standing still, nothing comes and goes.
                PlayFor(0.5);
                EXPECT_LT(Changed(picture, Pictures.Take()), picture->Width() * picture->Height() / 500)
                    << name << ": the view flickers";
            }
        }
    }
    EXPECT_GT(seen, static_cast<int>(middles.size()));
}

} // namespace
} // namespace test
