#include "engine/assets/Template.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/data/MapCoreDef.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/DecorationLayerFiles.h"
#include "map/layers/DecorationObjectModifiers.h"
#include "map/layers/FrameAction.h"
#include "map/layers/GridModelLayer2.h"
#include "map/layers/RuntimeDecorationBorderLayer.h"
#include "map/layers/TileGridObjectLayerData2.h"
#include "map/layers/TileGridObjectLayerView2.h"
#include "mapgen/SampleWorldDecorations.h"
#include "mapgen/SampleWorldMap.h"
#include "support/engine/PixelTest.h"
#include "support/map/BakedMapContent.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using mapgen::SampleWorldDecorations::kLighthouseArea;

constexpr int kScreen = 320;

/// The sample world through the demo host and the map camera, with the content's models of the decorations and of
/// the front layer's islands, raft, palms and rocks.
class SampleWorldDecorationRender : public test::MapDemoTest
{
public:
    SampleWorldDecorationRender()
    {
        engine::Screen::SetSize(kScreen, kScreen);
        for (const char* name : {"island_small", "island_medium", "island_large", "home_raft"}) {
            for (const char* level : {"_lod0", "_lod1"}) {
                AddModel(std::string(name) + level);
            }
        }
        for (const std::string& path : mapgen::SampleWorldDecorations::TemplatePaths()) {
            const std::string file = path.substr(path.rfind('/') + 1);
            AddModel(file.substr(0, file.size() - std::string(".prefab").size()));
        }
        const Ref<Camera> camera = Ref<Node>(RootTemplate)->GetComponentInChildren<Camera>(true);
        camera->BackgroundColor = kSea;
        camera->FarClipPlane = 5000;
    }

    void AddModel(const std::string& name)
    {
        Resources->Add("Assets/Q7/Res/Map/Models/" + name + ".prefab", test::BakedContent::Load<Template>(name));
    }

    /// The camera over (x, z) at that height, and the frames until the layers' queued work is done.
    void LookAt(float x, float z, float height)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, height),
                                                  nullptr);
        StepFrames(2);
        FrameActionQueue& queue =
            Map::currentMap()->frameActionManager().queue(Decorations().layerData()->actionQueueIndex());
        for (int frame = 0; frame < 600 && !queue.empty(); ++frame) {
            StepFrames(1);
        }
        StepFrames(2);
    }

    GridModelLayer2& Decorations() const
    {
        return dynamic_cast<GridModelLayer2&>(*Map::currentMap()->GetTypedLayer("GridModelLayer2"));
    }

    RuntimeDecorationBorderLayer& Border() const
    {
        return dynamic_cast<RuntimeDecorationBorderLayer&>(
            *Map::currentMap()->GetTypedLayer("RuntimeDecorationBorderLayer"));
    }

    /// How many pixels of the picture are near the colour, whatever the light.
    static int ColourPixels(const Ptr<Texture2D>& picture, Color32 colour)
    {
        int count = 0;
        for (int y = 0; y < picture->Height(); ++y) {
            for (int x = 0; x < picture->Width(); ++x) {
                const Color32 p = picture->GetPixel(x, y);
                count += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 60 ? 1 : 0;
            }
        }
        return count;
    }

    static constexpr Color kSea{0.12f, 0.36f, 0.55f, 1};
    static constexpr Color32 kTower{242, 239, 230, 255};
    static constexpr Color32 kShallows{79, 179, 191, 255};
    static constexpr Color32 kBuoy{228, 87, 46, 255};
    static constexpr Color32 kPalm{63, 143, 67, 255};
    test::BakedMapContent Models;
    test::Snapshots Pictures;
};

TEST_F(SampleWorldDecorationRender, TheLighthouseShowsUntilItsAreaIsHiddenAndReefsStandForTheIslandsFarOff)
{
    // The lighthouse stands beside the home raft, in the middle of the world.
    ASSERT_TRUE(StartDemo(960, 930));
    LookAt(945, 925, 110);
    EXPECT_EQ(Decorations().GetCurrentLOD(), 0);
    ASSERT_TRUE(MapMgr::GetSpecialAreaGameObject(kLighthouseArea));
    const int tower = ColourPixels(Pictures.Save("mapdeco-lighthouse-near"), kTower);
    EXPECT_GT(tower, 100) << "the lighthouse's white tower";

    MapMgr::HideSpecialAreaObject(kLighthouseArea);
    StepFrames(2);
    EXPECT_FALSE(MapMgr::GetSpecialAreaGameObject(kLighthouseArea));
    EXPECT_LT(ColourPixels(Pictures.Save("mapdeco-lighthouse-hidden"), kTower), tower / 4);
    MapMgr::ShowSpecialAreaObject(kLighthouseArea);
    StepFrames(2);
    EXPECT_TRUE(MapMgr::GetSpecialAreaGameObject(kLighthouseArea));

    // Low over an island's shore: its palms and rocks, the front layer's and the decorations'.
    const std::map<std::string, Bytes> files = mapgen::MakeSampleWorldFiles({});
    const DecorationBigTileFile tiles = DecorationLayerFiles::ReadBigTiles(
        files.at(MapCoreDef::GetMapBigTileDataPath(mapgen::SampleWorldPaths::kDataFolder, "")));
    ASSERT_FALSE(tiles.objectX.empty());
    LookAt(tiles.objectX[0] - 15, tiles.objectZ[0] - 30, 95);
    EXPECT_GT(Decorations().layerView()->gameObjectViewCount(), 3u);
    EXPECT_GT(ColourPixels(Pictures.Save("mapdeco-shore-near"), kPalm), 20) << "palm crowns";

    // The grass modifier of the sample world's ground has a colour entry for each of its tiles.
    EXPECT_GT(DecorationObjectModifierChangeShaderProperty().groundEntryCount(), 0u);

    // High over the world: each island is ringed by its shallows, which swapped in for the shore's palms.
    LookAt(900, 900, 800);
    EXPECT_EQ(Decorations().GetCurrentLOD(), 2);
    EXPECT_GT(ColourPixels(Pictures.Save("mapdeco-reefs-far"), kShallows), 300) << "the reefs";
}

TEST_F(SampleWorldDecorationRender, BuoysLineTheBorderOfTheWorld)
{
    ASSERT_TRUE(StartDemo(25, 990));
    LookAt(60, 930, 110);
    EXPECT_GT(Border().layerData()->liveObjectCount(), 0u);
    EXPECT_GT(ColourPixels(Pictures.Save("mapdeco-border-buoys"), kBuoy), 10) << "the buoys";
}

} // namespace
} // namespace QEL::Map
