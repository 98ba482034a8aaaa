/*
 * Renders the sample world's front layer from four camera heights and checks the layer's state
 * together with the saved pictures. The fixture's constructor registers the baked models, so they
 * are in place before StartDemo runs. For each view LookAt moves the camera and steps frames until
 * the layer's action queue is empty, and the test then reads the level, the objects and the
 * pixels. LookAt needs a running demo, because it finds the queue through the current map.
 */
#include "engine/assets/Template.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/DetailSprites.h"
#include "map/layers/FrameAction.h"
#include "map/layers/GridModelLayer.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/layers/TileGridObjectLayerView.h"
#include "mapgen/SampleWorldMap.h"
#include "support/engine/PixelTest.h"
#include "support/map/BakedMapContent.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

#include <optional>

namespace QEL::Map {
namespace {

constexpr int kScreen = 320;

/// The sample world through the demo host and the map camera, with the content's islands, raft, palms, rocks and
/// grass, and its ground beneath them.
class SampleWorldFrontRender : public test::MapDemoTest
{
public:
    SampleWorldFrontRender()
    {
        engine::Screen::SetSize(kScreen, kScreen);
        for (const char* name : {"island_small", "island_medium", "island_large", "home_raft"}) {
            for (const char* level : {"_lod0", "_lod1"}) {
                AddModel("Assets/Q7/Res/Map/Models/", std::string(name) + level);
            }
        }
        AddModel("Assets/Q7/Res/Map/Models/", "palm");
        AddModel("Assets/Q7/Res/Map/Models/", "rock");
        AddModel("Assets/Q7/Res/Map/Sprites/", "grass");
        AddModel("Assets/Q7/Res/Map/Sprites/", "flower");
        for (int32_t index = 1; index <= 15; ++index) {
            AddModel("Assets/Q7/Res/Map/Ground/", "sand_" + std::to_string(index));
            AddModel("Assets/Q7/Res/Map/MapData/SampleWorld/Res/Ground/", "sand_block_" + std::to_string(index));
        }
        AddModel("Assets/Q7/Res/Map/Ground/", "sand_15_grass");
        const Ref<Camera> camera = Ref<Node>(RootTemplate)->GetComponentInChildren<Camera>(true);
        // LandPixels counts whatever differs from this colour, so the empty background has to be
        // the same sea.
        camera->BackgroundColor = kSea;
        camera->FarClipPlane = 5000;
    }

    // The folder only goes into the path that the template is registered under. The baked template
    // is loaded by its bare name, so names must differ between folders too.
    void AddModel(const std::string& folder, const std::string& name)
    {
        Resources->Add(folder + name + ".prefab", test::BakedContent::Load<Template>(name));
    }

    /// The camera over (x, z) at that height, and the frames until the front layer's work is done.
    void LookAt(float x, float z, float height)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, height),
                                                  nullptr);
        // The layer gets two frames to react to the move first: a queue still empty from the last
        // view would end the loop below at once.
        StepFrames(2);
        const Ptr<Map> map = Map::currentMap();
        FrameActionQueue& queue = map->frameActionManager().queue(Front().layerData()->actionQueueIndex());
        // The limit of 600 frames keeps a queue that never empties from hanging the test.
        for (int frame = 0; frame < 600 && !queue.empty(); ++frame) {
            StepFrames(1);
        }
        StepFrames(2);
    }

    GridModelLayer& Front() const
    {
        return dynamic_cast<GridModelLayer&>(*Map::currentMap()->GetTypedLayer("GridModelLayer"));
    }

    /// How many pixels of the picture are not the sea.
    static int LandPixels(const Ptr<Texture2D>& picture)
    {
        const Color32 sea(kSea);
        int land = 0;
        for (int y = 0; y < picture->Height(); ++y) {
            for (int x = 0; x < picture->Width(); ++x) {
                const Color32 pixel = picture->GetPixel(x, y);
                // The three channel differences are summed and alpha is ignored. The sea is about
                // (31, 92, 140), so a palm pixel of (63, 143, 67) differs by about 32 + 51 + 73 =
                // 156 and is land.
                land += std::abs(pixel.r - sea.r) + std::abs(pixel.g - sea.g) + std::abs(pixel.b - sea.b) > 40 ? 1 : 0;
            }
        }
        return land;
    }

    /// How many pixels of the picture are near the colour, whatever the light.
    static int ColourPixels(const Ptr<Texture2D>& picture, Color32 colour)
    {
        int count = 0;
        for (int y = 0; y < picture->Height(); ++y) {
            for (int x = 0; x < picture->Width(); ++x) {
                const Color32 p = picture->GetPixel(x, y);
                const int dr = p.r - colour.r;
                const int dg = p.g - colour.g;
                const int db = p.b - colour.b;
                // For the colour (63, 143, 67), a pixel of (50, 125, 60) differs by 13 + 18 + 7 =
                // 38 and counts, while (45, 120, 55) differs by 53 and does not.
                count += std::abs(dr) + std::abs(dg) + std::abs(db) < 45 ? 1 : 0;
            }
        }
        return count;
    }

    static constexpr Color kSea{0.12f, 0.36f, 0.55f, 1};
    test::BakedMapContent Models;
    test::Snapshots Pictures;
};

TEST_F(SampleWorldFrontRender, TheIslandsShowNearWithTheirPalmsAndFarOffAtTheirCoarseLevel)
{
    // The largest island of the world, from the front layer's own record.
    Vector3 island;
    int32_t largest = 0;
    const Ptr<config::TerramoldData> data = mapgen::MakeSampleWorldData({});
    // Relies on the front layer being the first in the list. The position found here fits the
    // picture only while the demo shows the world of the generator's default parameters.
    const auto& record = dynamic_cast<const config::GridModelLayerData&>(*data->map->mapLayers[0]);
    for (const Ptr<config::GridMapObjectData>& object : record.objects) {
        const auto* model = dynamic_cast<const config::GridModelData*>(object.Get());
        // Ids up to 3 are the islands, a higher id being a larger one. The comparison is strict,
        // so of ids 1, 3, 3 the first 3 is kept. Null entries and other kinds of object fail the
        // cast and are passed over.
        if (model && model->modelTemplateID <= 3 && model->modelTemplateID > largest) {
            largest = model->modelTemplateID;
            island = model->position;
        }
    }
    ASSERT_GT(largest, 0);
    ASSERT_TRUE(StartDemo(island.x, island.z));

    // Low over the island's beach, where its palms and rocks stand.
    LookAt(island.x - 60, island.z - 20, 58);
    EXPECT_EQ(Front().GetCurrentLOD(), 0);
    const size_t near = Front().layerView()->gameObjectCount();
    EXPECT_GT(near, 5u) << "the island, its palms and its rocks";
    EXPECT_FALSE(Map::currentMap()->detailSprites()->sprites().empty()) << "the grass near the camera";
    const Ptr<Texture2D> close = Pictures.Save("mapfront2-island-near");
    // The picture has 320 * 320 = 102400 pixels, so more than 25600 of them must differ from the
    // sea.
    EXPECT_GT(LandPixels(close), kScreen * kScreen / 4) << "the island fills much of the view";
    EXPECT_GT(ColourPixels(close, Color32(63, 143, 67, 255)), 20) << "palm crowns";

    // Higher, still at the near level: the island's palms and rocks on its grass.
    LookAt(island.x, island.z, 110);
    EXPECT_EQ(Front().GetCurrentLOD(), 0);
    const Ptr<Texture2D> low = Pictures.Save("mapfront2-island-low");
    EXPECT_GT(ColourPixels(low, Color32(63, 143, 67, 255)), 20) << "palm crowns";

    LookAt(island.x, island.z, 200);
    EXPECT_EQ(Front().GetCurrentLOD(), 1);
    EXPECT_GT(LandPixels(Pictures.Save("mapfront2-islands-middle")), 0);

    LookAt(900, 900, 800);
    EXPECT_EQ(Front().GetCurrentLOD(), 2);
    EXPECT_TRUE(Map::currentMap()->detailSprites()->sprites().empty()) << "no grass from high up";
    const Ptr<Texture2D> distant = Pictures.Save("mapfront2-sea-far");
    EXPECT_GT(LandPixels(distant), 0);
    // This relies on LookAt having waited for the queue: the level 1 objects of the view before
    // must be gone by now.
    for (const auto& [id, object] : Front().layerData()->activeTileChildren()) {
        EXPECT_EQ(object->lod(), 2) << "only the far level's objects are left";
    }
}

} // namespace
} // namespace QEL::Map
