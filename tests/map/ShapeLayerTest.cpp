/*
 * Fills a shape layer's record by hand and checks two things: which shape a position hits, and the
 * combined mesh with its mask texture. The fixture prepares a current map and the record, and Load
 * builds a new layer from that record, so a test changes the record or the module settings before
 * calling it. Hits are asked both of the layer itself and of the front end, which goes through the
 * current map. TearDown clears the global map, settings and resource manager again.
 */
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/data/TerramoldData.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/RuntimeShapeLayer.h"
#include "map/meshes/BigMesh.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// A circle of radius 10 at (20, 20), two rectangles of 10 x 10 side by side at x 50 to 70, and a polygon whose
/// vertices span (100, 100) to (140, 130), on a layer of 200 x 200.
class Shapes : public test::CoreTest
{
public:
    Shapes()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        // The front end's static queries take no map, so they depend on this one being current.
        Map::SetCurrentMap(TheMap);
        Record->SetID(3);
        Record->name = "LayerShape";
        Record->width = 200;
        Record->height = 200;
        const auto circle = New<config::CircleShapeData>();
        circle->SetID(31);
        circle->name = "pool";
        circle->position = {20, 0, 20};
        circle->radius = 10;
        circle->customID = 1;
        // Positions are centres: 55 with a size of 10 spans 50 to 60, and 65 spans 60 to 70, so
        // the docks share the edge at x = 60. The second size component is the extent along z.
        for (const auto& [id, x, custom] : {std::tuple(32, 55.0f, 2), std::tuple(33, 65.0f, 3)}) {
            const auto rectangle = New<config::RectangleShapeData>();
            rectangle->SetID(id);
            rectangle->name = "dock " + std::to_string(custom);
            rectangle->position = {x, 0, 55};
            rectangle->size = {10, 10, 0};
            rectangle->customID = custom;
            Record->objects.push_back(rectangle);
        }
        const auto reef = New<config::PolygonShapeData>();
        reef->SetID(34);
        reef->name = "reef";
        reef->position = {100, 0, 100};
        // These are world coordinates, not offsets from the position; as offsets the reef would
        // lie at 200 and beyond.
        reef->vertices = {{100, 0, 100}, {140, 0, 110}, {130, 0, 130}, {105, 0, 125}};
        reef->customID = 4;
        Record->objects.push_back(circle);
        Record->objects.push_back(reef);
    }

    void TearDown() override
    {
        // The map unloads while it is still current and the resource manager is still set. The
        // settings are static, so a material path left in them would reach the next test.
        TheMap->Unload();
        Map::SetCurrentMap(nullptr);
        MapModule::settings() = {};
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    Ptr<RuntimeShapeLayer> Load()
    {
        const Ptr<RuntimeShapeLayer> layer = New<RuntimeShapeLayer>(TheMap);
        layer->Load(Ptr<config::MapLayerData>(Record), nullptr, false);
        return layer;
    }

    Ptr<Map> TheMap = New<Map>("shapes", nullptr);
    Ptr<config::ShapeLayerData> Record = New<config::ShapeLayerData>();
};

TEST_F(Shapes, APositionFindsTheShapeWhoseBoundsHoldItPolygonsIncluded)
{
    const Ptr<RuntimeShapeLayer> layer = Load();
    struct Case
    {
        // A miss is written as custom ID 0 with no name.
        Vector3 at;
        int32_t custom;
        std::optional<std::string> name;
    };
    // The misses lie just past an edge: the circle's bounds are 10 to 30, so x = 9 is one short,
    // and the reef ends at 140, so 141 is one over. The point (11, 29) is about 12.7 from the
    // circle's centre, beyond its radius of 10, yet it hits because bounds decide.
    const Case cases[] = {
        {{20, 0, 20}, 1, "pool"},
        {{11, 0, 29}, 1, "pool"}, // A corner of the square around the circle, outside the circle.
        {{9, 0, 20}, 0, std::nullopt},
        {{52, 0, 58}, 2, "dock 2"},
        {{120, 5, 115}, 4, "reef"}, // Within the polygon's vertices; the height does not count.
        {{141, 0, 115}, 0, std::nullopt},
        {{190, 0, 190}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer->GetHitShapeCustomID(c.at), c.custom) << c.at.ToString();
        EXPECT_EQ(layer->GetHitShapeName(c.at), c.name) << c.at.ToString();
    }
    // On the border of the two docks one of them answers, the same each time.
    const int32_t border = layer->GetHitShapeCustomID({60, 0, 55});
    EXPECT_THAT(border, testing::AnyOf(2, 3));
    EXPECT_EQ(layer->GetHitShapeCustomID({60, 0, 55}), border);
    // A range over the whole layer returns the circle, both docks and the reef.
    EXPECT_EQ(layer->layerData()->GetHitShapeData(0, 0, 200, 200).size(), 4u);
    EXPECT_FALSE(layer->UpdateViewport(Rect(0, 0, 10, 10), 100));

    // The front end asks the current map's layer.
    EXPECT_EQ(MapMgr::GetHitShapeCustomID({120, 0, 115}), 4);
    EXPECT_EQ(MapMgr::GetHitShapeName({120, 0, 115}), "reef");
    // On a miss the front end gives an empty string where the layer gives no value.
    EXPECT_EQ(MapMgr::GetHitShapeName({190, 0, 190}), "");
}

TEST_F(Shapes, TheCombinedMeshIsBuiltHiddenWithAMaskOfATexelPerShapeAndItsDataDropped)
{
    EXPECT_FALSE(Load()->layerView()->view()) << "no mesh data, no mesh";

    const Ptr<Material> material = New<Material>(Shader::kUnlit);
    Resources->Add("S/shapes.mat", material);
    // The view takes its material from this setting, so both it and the resource must be in place
    // before the next Load.
    MapModule::settings().defaultShapeMeshMaterial = "S/shapes.mat";
    Record->combinedShapeMeshInfo.combinedVertices = std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    Record->combinedShapeMeshInfo.combinedUVs = std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    Record->combinedShapeMeshInfo.combinedIndices = std::vector<int32_t>{0, 2, 1};
    // Five entries, though the record holds four shapes: the mask is sized from this table and not
    // from the objects. Its 4 x 2 texels leave three unused.
    Record->combinedShapeMeshInfo.customIDToShapeMeshIndex = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}};
    const Ptr<RuntimeShapeLayer> layer = Load();
    const RuntimeShapeLayerView::View* view = layer->layerView()->view();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->mesh);
    EXPECT_EQ(view->mesh->root()->Name, "Shape Mesh");
    EXPECT_FALSE(view->mesh->root()->ActiveSelf());
    EXPECT_EQ(view->mesh->root()->Parent(), layer->layerView()->root());
    // Five shapes: a side of 3 is no power of two, so 4 wide and 2 high.
    EXPECT_EQ(view->maskTexture->Width(), 4);
    EXPECT_EQ(view->maskTexture->Height(), 2);
    EXPECT_EQ(view->mesh->material()->GetTexture("_Mask"), Ptr<Texture>(view->maskTexture));
    // Once the mesh exists the layer's data no longer holds the vertices, so code that runs later
    // can't read them from there.
    EXPECT_FALSE(layer->layerData()->combinedShapeMeshInfo().combinedVertices);
}

} // namespace
} // namespace QEL::Map
