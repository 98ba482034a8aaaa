#include "engine/assets/Bundle.h"
#include "engine/assets/Template.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/data/TerrainLayerData.h"
#include "map/frontend/MapMgr.h"
#include "map/terrain/BlendTerrainLayer.h"
#include "mapgen/SampleWorldMap.h"
#include "support/engine/PixelTest.h"
#include "support/map/BakedMapContent.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

#include <optional>

namespace QEL::Map {
namespace {

constexpr int kScreen = 400;

/// The sample world shown by the demo host through the map camera, with the content's models.
class SampleWorldGround : public test::MapDemoTest
{
public:
    SampleWorldGround()
    {
        engine::Screen::SetSize(kScreen, kScreen);
        // Every model of the map that the content has; the rest stay stand-ins.
        for (const Ptr<Bundle>& bundle : Bundle::AllOpen()) {
            for (const std::string& path : bundle->AssetPaths()) {
                if (path.starts_with("Assets/Q7/Res/Map/") && path.ends_with(".prefab")) {
                    Resources->Add(path, bundle->LoadAs(path, typeid(Template)));
                    ++ContentModels;
                }
            }
        }
        const Ref<Camera> camera = Ref<Node>(RootTemplate)->GetComponentInChildren<Camera>(true);
        camera->BackgroundColor = kSea;
        camera->FarClipPlane = 5000;
    }

    /// The camera over (x, z) at that height, after the frames that the move and the layers take.
    void LookAt(float x, float z, float height)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, height),
                                                  nullptr);
        StepFrames(3);
    }

    Ptr<BlendTerrainLayer> Ground() const
    {
        const Ptr<Map> map = Map::currentMap();
        return map ? map->GetTypedLayer("BlendTerrainLayer").As<BlendTerrainLayer>() : nullptr;
    }

    /// The cells of the level's grid whose objects the view shows, and those that should show one: a tile or a
    /// block in the view's cells.
    struct Coverage
    {
        int shown = 0;
        int missing = 0;
    };
    Coverage CoverageAt(const BlendTerrainLayer& layer, int32_t lod) const
    {
        Coverage coverage;
        const TerrainLayerData& data = *layer.layerData();
        const Rect2D rect = data.GetTerrainViewRect(lod, data.lastViewport());
        const Vector2Int size = data.GetLODDimension(lod);
        for (int32_t y = std::max(rect.minY, 0); y <= std::min(rect.maxY, size.y - 1); ++y) {
            for (int32_t x = std::max(rect.minX, 0); x <= std::min(rect.maxX, size.x - 1); ++x) {
                const ModelData* object = data.GetLODTile(lod, x, y);
                if (object && !object->GetAssetPath(lod).empty()) {
                    ++(layer.blendView()->GetShownObject(lod, x, y) ? coverage.shown : coverage.missing);
                }
            }
        }
        return coverage;
    }

    /// How many pixels of the picture are sand rather than sea.
    static int SandPixels(const Ptr<Texture2D>& picture)
    {
        int sand = 0;
        for (int y = 0; y < picture->Height(); ++y) {
            for (int x = 0; x < picture->Width(); ++x) {
                const Color32 pixel = picture->GetPixel(x, y);
                sand += pixel.r > 120 && pixel.r > pixel.b + 30 ? 1 : 0;
            }
        }
        return sand;
    }

    /// Where the ground point is on the screen, or none behind the camera.
    static std::optional<Vector2> OnScreen(Vector3 point)
    {
        const Ref<Camera> camera = Camera::Main() ? Camera::Main() : Camera::All().front();
        const Vector3 screen = camera->WorldToScreenPoint(point);
        return screen.z > 0 ? std::optional(Vector2(screen.x, screen.y)) : std::nullopt;
    }

    static constexpr Color kSea{0.12f, 0.36f, 0.55f, 1};
    test::BakedMapContent Models;
    int ContentModels = 0;
    test::Snapshots Pictures;
};

/// A grid corner on land near a point: the four tiles around it all have sand in the quarters that touch it, so its
/// pixels show whether tiles leave seams.
std::optional<Vector3> SandyCorner(const config::BlendTerrainLayerData& ground, Vector2 near)
{
    std::optional<Vector3> best;
    float bestDistance = 1e9f;
    const auto sandAt = [&](int32_t x, int32_t z, int32_t bit) {
        const auto& tile = ground.tiles.at(static_cast<size_t>(z * ground.cols + x));
        return tile && (tile->index & bit) != 0;
    };
    for (int32_t z = 1; z < ground.rows; ++z) {
        for (int32_t x = 1; x < ground.cols; ++x) {
            if (sandAt(x - 1, z - 1, 4) && sandAt(x, z - 1, 8) && sandAt(x - 1, z, 2) && sandAt(x, z, 1)) {
                const Vector3 corner(static_cast<float>(x) * ground.tileWidth, 0,
                                     static_cast<float>(z) * ground.tileHeight);
                const float distance = Vector2::Distance({corner.x, corner.z}, near);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = corner;
                }
            }
        }
    }
    return best;
}

TEST_F(SampleWorldGround, NearTheGroundShowsEveryTileInViewWithoutSeamsAndFarOffTheBakedBlocks)
{
    const Ptr<config::TerramoldData> data = mapgen::MakeSampleWorldData({});
    const config::BlendTerrainLayerData* record = nullptr;
    for (const Ptr<config::MapLayerData>& layer : data->map->mapLayers) {
        if (const auto* ground = dynamic_cast<const config::BlendTerrainLayerData*>(layer.Get())) {
            record = ground;
        }
    }
    ASSERT_TRUE(record);
    const std::optional<Vector3> corner = SandyCorner(*record, {900, 900});
    ASSERT_TRUE(corner) << "the sample world has islands";

    EXPECT_GE(ContentModels, 30) << "the ground's tiles and blocks at least";
    ASSERT_TRUE(StartDemo(corner->x, corner->z));
    // The islands and their reefs, the cities and their territories stand over the sand; the ground alone is looked
    // at here.
    for (const char* over : {"GridModelLayer2", "GridModelLayer", "CityTerritoryLayer"}) {
        Map::currentMap()->GetTypedLayer(over)->SetActive(false);
    }
    LookAt(corner->x, corner->z, 115);
    const Ptr<BlendTerrainLayer> ground = Ground();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->GetCurrentLOD(), 0);
    const Coverage near = CoverageAt(*ground, 0);
    EXPECT_GT(near.shown, 0);
    EXPECT_EQ(near.missing, 0) << "no hole in the view";

    const Ptr<Texture2D> close = Pictures.Save("mapterrain-ground-near");
    const std::optional<Vector2> meeting = OnScreen(*corner);
    ASSERT_TRUE(meeting);
    // Around the point where the four tiles meet, every pixel is sand: no seam lets the sea through.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const Color32 pixel = close->GetPixel(static_cast<int>(meeting->x) + dx, static_cast<int>(meeting->y) + dy);
            EXPECT_GT(pixel.r, pixel.b + 30) << dx << ", " << dy;
        }
    }

    LookAt(900, 900, 380);
    EXPECT_EQ(ground->GetCurrentLOD(), 1);
    EXPECT_EQ(CoverageAt(*ground, 1).missing, 0);
    EXPECT_GT(SandPixels(Pictures.Save("mapterrain-ground-tiles-high")), 0);

    LookAt(900, 900, 700);
    EXPECT_EQ(ground->GetCurrentLOD(), 2) << "the coarsest level";
    EXPECT_TRUE(ground->layerData()->IsOneTileLOD(2));
    EXPECT_EQ(CoverageAt(*ground, 0).shown, 0) << "the tiles are gone";
    EXPECT_EQ(CoverageAt(*ground, 1).shown, 0);
    const Coverage far = CoverageAt(*ground, 2);
    EXPECT_GT(far.shown, 0) << "the baked blocks stand for them";
    EXPECT_EQ(far.missing, 0);
    const Ptr<Texture2D> distant = Pictures.Save("mapterrain-ground-far");
    EXPECT_GT(SandPixels(distant), 0);

    LookAt(corner->x, corner->z, 60);
    EXPECT_EQ(ground->GetCurrentLOD(), 0);
    EXPECT_EQ(CoverageAt(*ground, 2).shown, 0) << "and give way to the tiles again";
    EXPECT_EQ(CoverageAt(*ground, 0).missing, 0);
}

} // namespace
} // namespace QEL::Map
