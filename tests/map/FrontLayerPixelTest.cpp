/*
 * Draws the map's front layer and checks the colours at chosen ground points. A tile file and a
 * mesh group are written into memory resources, the map and the layer load them, and a camera
 * straight above sees the whole grid. Islands and palms appear as nodes in the scene, while towers
 * are drawn as instances of a mesh group. The view is set first, many late updates then bring the
 * tiles in, and one more late update puts the instances into the frame that is saved as a picture.
 */
#include "core/resource/ResourceMgr.h"
#include "engine/assets/TextAsset.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/MapCoreDef.h"
#include "map/data/TerramoldData.h"
#include "map/layers/GridModelLayer.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/layers/TileGridObjectLayerView.h"
#include "map/meshes/MeshGroup.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/FrontTileWriter.h"
#include "support/core/MemoryResources.h"
#include "support/engine/PixelTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using mapgen::FrontTileSource;
using test::IsColor;

// Colours far enough apart that a tolerance of 8 cannot take one for another. The materials are
// unlit, so light does not shift them.
const Color32 kSand(232, 214, 160, 255);
const Color32 kPalm(40, 150, 60, 255);
const Color32 kTower(200, 60, 50, 255);

Ptr<Material> Flat(Color32 color)
{
    const Ptr<Material> material = New<Material>(Shader::kUnlit);
    material->SetMainColor(Color(color));
    return material;
}

/// A flat square of 1 m, lying on the ground once the template's turn is applied.
Ptr<Node> Square(Color32 color)
{
    const Ptr<Node> node = New<Node>("square");
    const Ref<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(MakeQuad());
    renderer->SetSharedMaterial(Flat(color));
    return node;
}

// The bounds are centred on the object's position. A group of -1 makes it a scene object; 0 or
// more is the index of the mesh group that draws it as an instance.
PrefabInitInfo1 Flat(const char* path, float size, int32_t group = -1)
{
    // Turned to face the sky; the object's scale gives its size.
    return {path,
            -size / 2,
            -size / 2,
            size,
            size,
            Quaternion::Euler(90, 0, 0),
            {size, size, 1},
            0,
            kAnyQuality,
            DecorationObjectHidingFilterMask::None,
            group,
            -1};
}

/// The front layer of 4 × 4 tiles of 100 m seen from straight above, two metres a pixel: an island of sand in every
/// tile with palms on it, drawn as scene objects, and a tower beside each island, drawn as an instance.
class FrontLayerPixelTest : public test::PixelTest
{
public:
    FrontLayerPixelTest()
    {
        // An orthographic size of 200 is half the height of the view, so 400 m fall on 200 pixels:
        // two metres a pixel. With the eye over (200, 200), ground point (0, 0) lies in the
        // picture's corner.
        Screen::SetSize(200, 200);
        const Ref<Node> eye = Node::Create("Camera");
        eye->SetLocalPosition({200, 300, 200});
        eye->SetLocalEulerAngles({90, 0, 0});
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        camera->Orthographic = true;
        camera->OrthographicSize = 200;

        ResourceMgr::Install(Resources);
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        Resources->Add("island", Square(kSand));
        Resources->Add("palm", Square(kPalm));
        const Ptr<MeshGroupConfigData> groups = New<MeshGroupConfigData>();
        // The first and only group, so it has index 0, which the tower's template names. Its path
        // must begin with the data folder given to the map below.
        groups->groups.push_back({MakeQuad(), Flat(kTower), 0, false, true});
        Resources->Add("Front/front_layer_mesh_group.asset", groups);

        FrontTileSource source;
        source.templates = {Flat("island", 60), Flat("palm", 6), Flat("tower", 12, 0)};
        // Positions are relative to the tile. The island covers 20 to 80 m and both palms stand on
        // it; the tower covers 82 to 94 m, clear of the island.
        source.objects = {{50, 50, 0, TileObjectType::BigObject},
                          {40, 45, 1, TileObjectType::ScaleDecorationObject},
                          {60, 58, 1, TileObjectType::ScaleDecorationObject},
                          {88, 88, 2, TileObjectType::StaticObject}};
        // One record lists all four objects, and the grid entries refer to it by index, so the
        // tiles share it.
        source.records = {{0, {{0, 1, 2, 3}}}};
        source.grid.assign(16, {0, false});
        // Index 5 is 1 * 4 + 1, the tile (1, 1). A record of -1 leaves it empty.
        source.grid[5].record = -1;
        source.maxObjectCountInOneTile = 4;
        // Room for 16 tiles of 4 objects, although the empty tile makes it 60.
        source.maxObjectCountInLOD0 = 64;
        const Bytes bytes = mapgen::WriteFrontTiles(source);
        const Ptr<TextAsset> file = New<TextAsset>();
        file->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(MapCoreDef::GetOptimizedFrontTileDataV2Path("Front", ""), file);

        const Ptr<config::TerramoldData> data = New<config::TerramoldData>();
        data->setting->dataFolder = "Front";
        data->map->width = 400;
        data->map->height = 400;
        TheMap->Load(data, nullptr, Vector3::Zero, Rect(), "", 1);
        const Ptr<config::GridModelLayerData> record = New<config::GridModelLayerData>();
        record->SetID(3);
        record->name = "LayerFront";
        record->xTileCount = record->zTileCount = 4;
        record->tileWidth = record->tileHeight = 100;
        Layer = New<GridModelLayer>(TheMap);
        Layer->Load(record, nullptr, false);
    }

    void TearDown() override
    {
        // The map lets go of its objects while the resource managers are still installed; these
        // are global and are cleared afterwards.
        TheMap->Unload();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        ResourceMgr::Install(nullptr);
        PixelTest::TearDown();
    }

    /// The pixel of the last picture over a ground point.
    Color32 Over(float x, float z) const { return Picture->GetPixel(static_cast<int>(x / 2), static_cast<int>(z / 2)); }

    std::shared_ptr<test::MemoryResources> Resources = std::make_shared<test::MemoryResources>();
    Ptr<Map> TheMap = New<Map>("front", nullptr);
    Ptr<GridModelLayer> Layer;
    Ptr<Texture2D> Picture;
};

TEST_F(FrontLayerPixelTest, TheViewsTilesShowTheirIslandsPalmsAndTowers)
{
    TheMap->viewport = {0, 0, 400, 400};
    Layer->UpdateViewport(TheMap->viewport, 0);
    // One late update need not finish the work of a whole view, since the map runs queued work
    // under a time budget. 200 frames leave ample room.
    for (int frame = 0; frame < 200; ++frame) {
        TheMap->LateUpdate();
    }
    // 15 filled tiles with 4 objects each make 60, towers included; the 15 towers are the
    // instances counted next.
    ASSERT_EQ(Layer->layerData()->activeTileChildren().size(), 60u);
    EXPECT_EQ(Layer->layerView()->instanceCount(), 15u);

    // The layers draw their instances in the map's late step of the frame that is drawn.
    Draw();
    TheMap->LateUpdate();
    Picture = Pictures.Save("front-layer");
    // The pixel covers 394 to 396 m, just past the tower of the last tile, which ends at 394, so
    // it shows the background.
    const Color32 sea = Over(395, 395);
    EXPECT_THAT(Over(50, 50), IsColor(kSand, 8)) << "the island of tile (0, 0)";
    EXPECT_THAT(Over(40, 45), IsColor(kPalm, 8)) << "a palm on it";
    // Tile (2, 1) starts at (200, 100), and the tower stands 88 m further along both axes.
    EXPECT_THAT(Over(288, 188), IsColor(kTower, 8)) << "the tower of tile (2, 1), an instance";
    EXPECT_EQ(Over(150, 150), sea) << "the empty tile (1, 1) has no island";
    // The pixel begins at x = 80, right where the island ends, so an island drawn slightly too
    // large would show here.
    EXPECT_EQ(Over(80, 20), sea) << "between the islands";
}

} // namespace
} // namespace QEL::Map
