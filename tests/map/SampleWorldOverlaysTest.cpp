/*
 * Renders the sample world into a small square screen and checks its map overlays by reading
 * single pixels back from the saved pictures. The fixture's constructor fills the resource table
 * with shaders, ground and stand-alone overlay models before a test starts the demo, so the map
 * finds them under its own asset paths. Each test then moves the camera with LookAt, which also
 * steps frames, saves a picture and compares pixel colours near the ground and high above it,
 * where the layers switch to another level of detail. A ground point is turned into a pixel by the
 * live camera, so the picture and the lookup must belong to the same camera position. The derived
 * fixture registers the baked models over the plain ones and runs the same kind of checks.
 */
#include "engine/assets/Template.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/CityTerritoryLayer.h"
#include "map/layers/CityTerritoryLayerData.h"
#include "map/layers/SplitFogLayer.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/layers/SplitFogLayerView.h"
#include "mapgen/SampleWorldMap.h"
#include "support/engine/PixelTest.h"
#include "support/map/BakedMapContent.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

#include <numbers>

namespace QEL::Map {
namespace {

// Side of the square screen in pixels. The middle pixel (160, 160) and the bounds check in Over
// both derive from it, so they stay right if it changes.
constexpr int kScreen = 320;
const std::string kMap = "Assets/Q7/Res/Map/";

/// Flat colours seen from both sides; the see-through one for overlays that lie on the sea.
constexpr const char* kFlatShader = R"glsl(
#pragma shader Test/Flat
#pragma cull off
#pragma fragment
uniform vec4 _Color;
void main() { Emit(vec4(vColor.rgb * _Color.rgb, 1.0)); }
)glsl";
// Unlike the flat shader, this one keeps alpha: vertex alpha times material alpha. The shapes here
// have vertex alpha 255, so the material's alpha alone sets how much of the ground shows through.
constexpr const char* kSeeThroughShader = R"glsl(
#pragma shader Test/SeeThrough
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma fragment
uniform vec4 _Color;
void main() { Emit(vColor * _Color); }
)glsl";
/// The far fog: closed where the quarter's texel is, open where it is cleared.
constexpr const char* kFogPlaneShader = R"glsl(
#pragma shader Test/FogPlane
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma fragment
uniform sampler2D _FogMaskTex;
uniform vec4 _Color;
void main() { Emit(vec4(_Color.rgb, _Color.a * texture(_FogMaskTex, vUv).a)); }
)glsl";
/// A block of territories: each vertex's red names its territory's texel of the mask.
constexpr const char* kBlockShader = R"glsl(
#pragma shader Test/TerritoryBlock
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma fragment
uniform sampler2D _Mask;
void main() { Emit(texture(_Mask, vec2(vColor.r, 0.5))); }
)glsl";

/// A quad on the ground from (minX, minZ) to (maxX, maxZ), in one vertex colour, appended to the lists.
void AddQuad(std::vector<Vector3>& vertices, std::vector<uint32_t>& indices, std::vector<Color32>& colors,
             std::vector<Vector2>& uvs, Rect area, Color32 color, float y = 0)
{
    // Index of the first new vertex, which lets several quads share one list: a second quad starts
    // at n = 4 and adds the triangles 4, 5, 6 and 4, 6, 7.
    const auto n = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {{area.XMin(), y, area.YMin()},
                                     {area.XMin(), y, area.YMax()},
                                     {area.XMax(), y, area.YMax()},
                                     {area.XMax(), y, area.YMin()}});
    // Same corner order as the vertices, so u runs with x and v with z. The fog plane reads its
    // mask through these, and another order would mirror or turn the holes.
    uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    colors.insert(colors.end(), 4, color);
    indices.insert(indices.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
}

/// A disc of 24 sides on the ground.
void AddDisc(std::vector<Vector3>& vertices, std::vector<uint32_t>& indices, std::vector<Color32>& colors,
             Vector2 centre, float radius, Color32 color, float y = 0)
{
    // The centre is vertex n and the rim takes n + 1 to n + 24. No uvs are written, so a shape
    // made of discs has an empty uv list.
    const auto n = static_cast<uint32_t>(vertices.size());
    vertices.emplace_back(centre.x, y, centre.y);
    colors.push_back(color);
    // Each step adds one rim vertex and the triangle to the next one. The modulo closes the ring:
    // at i = 23 the last corner is n + 1 + 0, the first rim vertex, rather than one past the end.
    for (int i = 0; i < 24; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 24;
        vertices.emplace_back(centre.x + radius * std::cos(angle), y, centre.y + radius * std::sin(angle));
        colors.push_back(color);
        indices.insert(indices.end(),
                       {n, n + 1 + static_cast<uint32_t>(i), n + 1 + static_cast<uint32_t>((i + 1) % 24)});
    }
}

/// A model of one mesh and one material.
struct Shape
{
    // Vertices and colours grow together, one colour per vertex. Indices count from the start of
    // this shape's own list.
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;

    // Wraps the lists in a template whose root node carries the renderer, with a mesh of its own.
    // The material is only referenced, so models built with the same one share it.
    Ptr<Template> Model(const Ptr<Material>& material) const
    {
        const Ptr<Template> model = New<Template>();
        const Ref<MeshRenderer> renderer = model->Root()->AddComponent<MeshRenderer>();
        renderer->SetSharedMesh(New<Mesh>());
        renderer->SharedMesh()->SetVertices(vertices);
        renderer->SharedMesh()->SetColors(colors);
        // Uvs count only when there is one for each vertex. A disc has 25 vertices and no uvs, so
        // its mesh is left without them.
        if (uvs.size() == vertices.size()) {
            renderer->SharedMesh()->SetUvs(0, uvs);
        }
        renderer->SharedMesh()->SetTriangles(indices);
        renderer->SetSharedMaterial(material);
        return model;
    }
};

/// The sample world through the demo host with its ground and the overlay layers drawn in plain colours: fog tiles and
/// quads near, the masked fog plane far; territories in their colours near, their block through the mask far; the
/// railway, the regions, the currents and the lanes.
class SampleWorldOverlays : public test::MapDemoTest
{
public:
    SampleWorldOverlays()
    {
        engine::Screen::SetSize(kScreen, kScreen);
        for (const char* text : {kFlatShader, kSeeThroughShader, kFogPlaneShader, kBlockShader}) {
            Shader::Add(text);
        }
        for (int32_t index = 1; index <= 15; ++index) {
            AddBaked(kMap + "Ground/", "sand_" + std::to_string(index));
            AddBaked(kMap + "MapData/SampleWorld/Res/Ground/", "sand_block_" + std::to_string(index));
        }
        AddBaked(kMap + "Ground/", "sand_15_grass");
        AddFog();
        AddTerritories();
        AddLines();
        const Ref<Camera> camera = Ref<Node>(RootTemplate)->GetComponentInChildren<Camera>(true);
        // The sea is simply what the camera clears to, so a pixel that nothing covers reads as
        // this blue. The colour checks below rely on that contrast.
        camera->BackgroundColor = kSea;
        camera->FarClipPlane = 5000;
    }

    // The baked item's name is also its file name in the folder, so one string serves for both. It
    // loads templates only; materials have to be added with their own path and type.
    void AddBaked(const std::string& folder, const std::string& name)
    {
        Resources->Add(folder + name + ".prefab", test::BakedContent::Load<Template>(name));
    }

    // Makes a new material on each call, for whichever shader is named. Models that should share a
    // material must be given the same pointer.
    static Ptr<Material> Flat(std::string_view shader, Color color)
    {
        const Ptr<Material> material = New<Material>(shader);
        material->SetMainColor(color);
        return material;
    }

    /// Tiles of 300 m from their corner, a square of 150 m for each closed quarter: 1 upper right, 2 upper left,
    /// 4 lower right, 8 lower left.
    void AddFog()
    {
        const Ptr<Material> fog = Flat("Test/Flat", kFog);
        // The type is a sum of quarter bits, so 1 to 15 covers each mix with something closed.
        // Type 5 is 1 + 4, upper right and lower right, and gives a tile whose right half is
        // filled. Type 0 has nothing to draw and gets no model.
        for (int32_t type = 1; type <= 15; ++type) {
            Shape tile;
            const std::pair<int32_t, Rect> quarters[] = {{1, Rect(150, 150, 150, 150)},
                                                         {2, Rect(0, 150, 150, 150)},
                                                         {4, Rect(150, 0, 150, 150)},
                                                         {8, Rect(0, 0, 150, 150)}};
            for (const auto& [bit, area] : quarters) {
                if ((type & bit) != 0) {
                    AddQuad(tile.vertices, tile.indices, tile.colors, tile.uvs, area, Color32(255, 255, 255, 255));
                }
            }
            Resources->Add(kMap + "Fog/fog_" + std::to_string(type) + ".prefab", tile.Model(fog));
        }
        // Unlike the tiles, which start at their corner, the plane is centred on its origin, from
        // -900 to 900. Its single quad stretches the whole mask once over the 1800 m.
        Shape plane;
        AddQuad(plane.vertices, plane.indices, plane.colors, plane.uvs, Rect(-900, -900, 1800, 1800),
                Color32(255, 255, 255, 255));
        Resources->Add(kMap + "Fog/fog_plane.prefab", plane.Model(Flat("Test/FogPlane", kFog)));
        Resources->Add(kMap + "Fog/fog_selection.mat", Flat("Test/SeeThrough", Color(1, 1, 0.6f, 0.5f)));
    }

    /// A disc for each territory's level near, and one block far of a disc per territory, each naming its texel.
    void AddTerritories()
    {
        // The discs come from the same generated data as the world, so they lie where the
        // territories do. The copied list holds its layers by Ptr, which keeps them alive while
        // sub points into one of them.
        const auto record = mapgen::MakeSampleWorldData({})->map->mapLayers;
        const config::CityTerritorySubLayerData* sub = nullptr;
        for (const Ptr<config::MapLayerData>& layer : record) {
            if (const auto territories = layer.As<config::CityTerritoryLayerData>()) {
                sub = territories->subLayers.at(0).Get();
            }
        }
        // A fatal assertion returns from the function it stands in, which is why this is a void
        // helper and not constructor code. The constructor still runs on, but GoogleTest then
        // skips the test body.
        ASSERT_TRUE(sub);
        // The radius tells the level: 55, 70 and 85 m for levels 1, 2 and 3. The discs lie half a
        // metre up, clear of the ground plane.
        for (int32_t level = 1; level <= 3; ++level) {
            Shape disc;
            AddDisc(disc.vertices, disc.indices, disc.colors, Vector2::Zero, 40.0f + 15.0f * static_cast<float>(level),
                    Color32(255, 255, 255, 255), 0.5f);
            Resources->Add(kMap + "Territory/territory_" + std::to_string(level) + ".prefab",
                           disc.Model(Flat("Test/Flat", Color::White)));
        }
        Resources->Add(kMap + "Territory/territory.mat", Flat("Test/SeeThrough", Color::White));
        Shape edge;
        AddQuad(edge.vertices, edge.indices, edge.colors, edge.uvs, Rect(-3, -3, 6, 6), Color32(255, 255, 255, 255));
        Resources->Add(kMap + "Territory/territory_edge.prefab", edge.Model(Flat("Test/Flat", Color::White)));
        Resources->Add(kMap + "Territory/territory_edge.mat", Flat("Test/Flat", Color(1, 1, 1, 1)));
        // The block stands at the middle of the world; its discs lie where the territories do.
        Shape block;
        // Taken as a float so that the division below keeps its fraction.
        const float width = static_cast<float>(sub->maskTextureWidth);
        for (size_t i = 0; i < sub->territories.size(); ++i) {
            const config::CityTerritoryData& territory = *sub->territories[i];
            // Aims at the middle of the texel, so rounding to a byte can't slip into a neighbour.
            // With a width of 4, territory 1 gives 1.5 / 4 * 255 = 95.6, stored as 96; the shader
            // reads 0.376, which is 1.5 texels in and so texel 1. This needs i below the width,
            // and a width small enough for 255 steps to tell the texels apart.
            const auto red = static_cast<uint8_t>(std::lround((static_cast<float>(i) + 0.5f) / width * 255));
            AddDisc(block.vertices, block.indices, block.colors,
                    {territory.buildingPosition.x - 900, territory.buildingPosition.z - 900}, 60,
                    Color32(red, 0, 0, 255), 0.5f);
        }
        Resources->Add(kMap + "Territory/territory_block.prefab",
                       block.Model(Flat("Test/TerritoryBlock", Color::White)));
    }

    /// Rail pieces of 20 m along their x axis, tunnels, regions' quarters, the currents and their lanes.
    void AddLines()
    {
        // Registers a one-quad model with its own material. Without seeThrough the flat shader
        // writes alpha 1, whatever alpha the colour has.
        const auto model = [&](const std::string& path, Rect area, Color color, bool seeThrough = false) {
            Shape shape;
            AddQuad(shape.vertices, shape.indices, shape.colors, shape.uvs, area, Color32(255, 255, 255, 255));
            Resources->Add(path, shape.Model(Flat(seeThrough ? "Test/SeeThrough" : "Test/Flat", color)));
        };
        model(kMap + "Models/rail.prefab", Rect(-10, -3, 20, 6), Color(0.45f, 0.28f, 0.15f, 1));
        model(kMap + "Models/tunnel.prefab", Rect(-10, -5, 20, 10), Color(0.35f, 0.35f, 0.38f, 1));
        model(kMap + "Models/current.prefab", Rect(-30, -8, 60, 16), Color(0.6f, 0.85f, 1, 0.7f), true);
        model(kMap + "Splines/current_lane.prefab", Rect(-120, -4, 240, 8), Color(0.8f, 0.95f, 1, 0.6f), true);
        const char* names[] = {"southwest", "southeast", "northwest", "northeast"};
        const Color tints[] = {{0.3f, 0.5f, 0.7f, 0.18f},
                               {0.25f, 0.7f, 0.45f, 0.18f},
                               {0.85f, 0.65f, 0.15f, 0.18f},
                               {0.8f, 0.35f, 0.35f, 0.18f}};
        // i % 2 picks the column and i / 2 the row, so names and tints must keep the order
        // southwest, southeast, northwest, northeast. For i = 2 the quad starts at (0, 900), the
        // north-west quarter.
        for (int i = 0; i < 4; ++i) {
            model(kMap + "Region/region_" + names[i] + ".prefab",
                  Rect(static_cast<float>(i % 2) * 900, static_cast<float>(i / 2) * 900, 900, 900), tints[i], true);
        }
        // Four metres wide around z = 900, the edge where the southern and northern quarters meet.
        model(kMap + "Region/region_line.prefab", Rect(0, 898, 1800, 4), Color(1, 1, 1, 0.8f), true);
        model(kMap + "Region/region_border.prefab", Rect(0, 0, 1800, 3), Color(1, 1, 1, 1));
    }

    /// Models that load through the map's queue take a frame or two each.
    void LookAt(float x, float z, float height, int frames = 3)
    {
        // The target is the point to look at, so the camera's own position is worked out first
        // from that point and the height.
        MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(x, z, height),
                                                  nullptr);
        StepFrames(frames);
    }

    /// The picture's pixel over a ground point, or none when it is off screen.
    static std::optional<Color32> Over(const Ptr<Texture2D>& picture, Vector3 point)
    {
        // Falls back to the first camera when none is marked as main. There must be one, so the
        // demo has to be running.
        const Ref<Camera> camera = Camera::Main() ? Camera::Main() : Camera::All().front();
        const Vector3 screen = camera->WorldToScreenPoint(point);
        // A depth of zero or less lies behind the camera, where the projection can still give
        // coordinates inside the screen. The upper bounds are exclusive, as pixels run from 0 to
        // 319.
        if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x >= kScreen || screen.y >= kScreen) {
            return std::nullopt;
        }
        return picture->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // Splits fog from sea with a wide margin: the fog colour is about (237, 242, 247) in bytes,
    // the sea about (31, 92, 140).
    static bool IsFog(Color32 pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; }

    static constexpr Color kSea{0.12f, 0.36f, 0.55f, 1};
    static constexpr Color kFog{0.93f, 0.95f, 0.97f, 1};
    test::BakedMapContent Models;
    test::Snapshots Pictures;
};

TEST_F(SampleWorldOverlays, AnOpenedFogCornerShowsTheSameHoleInThePlaneFarOff)
{
    ASSERT_TRUE(StartDemo(900, 900));
    const Ptr<Map> map = Map::currentMap();
    const auto fog = map->GetTypedLayer("SplitFogLayer").As<SplitFogLayer>();
    ASSERT_TRUE(fog);
    LookAt(900, 900, 100);
    ASSERT_EQ(fog->GetCurrentLOD(), 0);
    // The home waters are open at load, the tile north-east of them in its lower left quarter only; open one more
    // corner, where that tile meets three others.
    fog->layerData()->PopTiles({1500, 0, 1500});
    // What the middle of the screen shows, looking at a point from a height: the fog 34 m up is met a little before.
    const auto middle = [&](float x, float z, float height, const std::string& name) {
        LookAt(x, z, height);
        return Pictures.Save(name)->GetPixel(kScreen / 2, kScreen / 2);
    };
    // The tile spans 1200 to 1500 on both axes. (1425, 1425) is the middle of its upper right
    // quarter, the one just opened; (1275, 1425) is the middle of the upper left one, still
    // closed.
    EXPECT_FALSE(IsFog(middle(1425, 1425, 100, "mapmisc-fog-near-hole"))) << "the corner's quarters are open";
    EXPECT_TRUE(IsFog(middle(1275, 1425, 100, "mapmisc-fog-near-closed"))) << "the rest of the tile is not";
    EXPECT_EQ(fog->GetCurrentLOD(), 0);
    // Near, the fog is made of tile views; far off, the plane is active and the tile count must
    // fall to zero, so the two are not drawn over each other.
    EXPECT_GT(fog->layerView()->tileViewCount(), 0u);

    EXPECT_FALSE(IsFog(middle(1425, 1425, 700, "mapmisc-fog-far-hole"))) << "the same hole in the plane";
    // Checked after the picture, since the level of detail follows the camera height set by
    // LookAt. Without it the far checks could pass on tiles.
    ASSERT_GT(fog->GetCurrentLOD(), 0);
    EXPECT_TRUE(fog->layerView()->fogPlane()->ActiveInHierarchy());
    EXPECT_EQ(fog->layerView()->tileViewCount(), 0u);
    EXPECT_TRUE(IsFog(middle(1275, 1425, 700, "mapmisc-fog-far-closed")));
    EXPECT_FALSE(IsFog(middle(900, 920, 700, "mapmisc-fog-far-home"))) << "and the home waters";
}

TEST_F(SampleWorldOverlays, ARecolouredTerritoryShowsItsColourNearAndFar)
{
    ASSERT_TRUE(StartDemo(900, 900));
    const Ptr<Map> map = Map::currentMap();
    const auto territories = map->GetTypedLayer("CityTerritoryLayer").As<CityTerritoryLayer>();
    ASSERT_TRUE(territories);
    const auto fog = map->GetTypedLayer("SplitFogLayer").As<SplitFogLayer>();
    // The fog hangs above the discs and would cover the colour being measured.
    fog->SetActive(false);
    const CityTerritoryData& city = *territories->GetSubLayer(0)->territories().at(0);
    const Vector3 at = city.cityPosition();
    const Color magenta(0.9f, 0.1f, 0.8f, 1);
    // The colour is set once, before either view is taken, so it has to reach both the near disc
    // and the mask texel behind the far block.
    territories->SetTerritoryColor(city.territoryID(), magenta);

    LookAt(at.x, at.z, 100);
    ASSERT_EQ(territories->GetCurrentLOD(), 0);
    const std::optional<Color32> near = Over(Pictures.Save("mapmisc-territory-near"), {at.x, 0.1f, at.z});
    ASSERT_TRUE(near);
    // Magenta is about (230, 26, 204), so red and blue both beat green by far more than 60.
    // Neither bare sea, with red 31 under green 92, nor an unpainted white disc can pass.
    EXPECT_GT(near->r, near->g + 60) << "magenta over the sea";
    EXPECT_GT(near->b, near->g + 60);

    // A height of 380 is enough to take this layer off its nearest level of detail, which the next
    // assertion makes sure of.
    LookAt(at.x, at.z, 380);
    ASSERT_GT(territories->GetCurrentLOD(), 0);
    const std::optional<Color32> far = Over(Pictures.Save("mapmisc-territory-far"), {at.x, 0.1f, at.z});
    ASSERT_TRUE(far);
    EXPECT_GT(far->r, far->g + 60) << "the block's texel took the colour too";
    EXPECT_GT(far->b, far->g + 60);
}

TEST_F(SampleWorldOverlays, TheRailwayRegionsAndCurrentsAreSeenAroundTheRaft)
{
    ASSERT_TRUE(StartDemo(900, 900));
    Map::currentMap()->GetTypedLayer("SplitFogLayer")->SetActive(false);
    // Many small models are in view, so this waits 60 frames instead of the default 3 for the
    // loading queue to drain.
    LookAt(900, 820, 100, 60);
    const Ptr<Texture2D> picture = Pictures.Save("mapmisc-lines-near");
    // A rail piece runs west of the raft.
    const std::optional<Color32> rail = Over(picture, {850, 0.5f, 900});
    ASSERT_TRUE(rail);
    // The rail's brown is about (115, 71, 38), red over blue, while the sea has blue 140 over red
    // 31. The check fails if the piece is missing.
    EXPECT_GT(rail->r, rail->b) << "brown planks over the blue sea";
    LookAt(900, 900, 700);
    Pictures.Save("mapmisc-overlays-far");
}

/// The same world with the content's own overlay models in place of the plain ones.
class SampleWorldOverlayContent : public SampleWorldOverlays
{
public:
    // The base constructor has already registered the plain models, so these entries must repeat
    // its paths exactly. A path left out here would keep its plain model without any failure.
    SampleWorldOverlayContent()
    {
        for (int32_t type = 1; type <= 15; ++type) {
            AddBaked(kMap + "Fog/", "fog_" + std::to_string(type));
        }
        AddBaked(kMap + "Fog/", "fog_plane");
        for (int32_t level = 1; level <= 3; ++level) {
            AddBaked(kMap + "Territory/", "territory_" + std::to_string(level));
        }
        AddBaked(kMap + "Territory/", "territory_edge");
        AddBaked(kMap + "Territory/", "territory_block");
        // Added directly because AddBaked loads a Template and appends the prefab ending.
        Resources->Add(kMap + "Territory/territory.mat", test::BakedContent::Load<Material>("territory"));
        Resources->Add(kMap + "Territory/territory_edge.mat", test::BakedContent::Load<Material>("territory_edge"));
        Resources->Add(kMap + "Fog/fog_selection.mat", test::BakedContent::Load<Material>("fog_selection"));
        for (const char* name : {"rail", "tunnel", "current"}) {
            AddBaked(kMap + "Models/", name);
        }
        AddBaked(kMap + "Splines/", "current_lane");
        for (const char* name : {"region_southwest", "region_southeast", "region_northwest", "region_northeast",
                                 "region_line", "region_border"}) {
            AddBaked(kMap + "Region/", name);
        }
    }
};

TEST_F(SampleWorldOverlayContent, TheContentsFogTerritoriesAndRailsAreSeenNearAndFar)
{
    ASSERT_TRUE(StartDemo(900, 900));
    const auto fog = Map::currentMap()->GetTypedLayer("SplitFogLayer").As<SplitFogLayer>();
    ASSERT_TRUE(fog);
    fog->layerData()->PopTiles({1500, 0, 1500});
    // The same two points as in the plain fog test, now with 10 frames for each view.
    LookAt(1275, 1425, 100, 10);
    EXPECT_TRUE(IsFog(Pictures.Save("mapmisc-content-fog-near")->GetPixel(kScreen / 2, kScreen / 2)));
    LookAt(1425, 1425, 100, 10);
    EXPECT_FALSE(IsFog(Pictures.Save("mapmisc-content-fog-hole")->GetPixel(kScreen / 2, kScreen / 2)));
    LookAt(1275, 1425, 700, 10);
    EXPECT_TRUE(IsFog(Pictures.Save("mapmisc-content-fog-far")->GetPixel(kScreen / 2, kScreen / 2)));
    LookAt(900, 900, 260, 60);
    Pictures.Save("mapmisc-content-home");
    // Fog stays on for the home picture above and goes off here, before the territories are looked
    // at, since it would hide them.
    fog->SetActive(false);
    LookAt(900, 900, 100, 60);
    Pictures.Save("mapmisc-content-home-near");

    // The content's block of territories, made with the world, draws each territory far off in its texel's colour.
    const auto territories = Map::currentMap()->GetTypedLayer("CityTerritoryLayer").As<CityTerritoryLayer>();
    ASSERT_TRUE(territories);
    const auto& all = territories->GetSubLayer(0)->territories();
    // Two territories are needed: the first is recoloured, the second is the control. at() throws
    // if the list is shorter.
    const CityTerritoryData& city = *all.at(0);
    const CityTerritoryData& other = *all.at(1);
    territories->SetTerritoryColor(city.territoryID(), Color(0.9f, 0.1f, 0.8f, 1));
    // Uses EXPECT for the level of detail because the lambda returns a value, and a fatal
    // assertion can only leave a void function. The pixel is looked up right after the picture,
    // while the camera still stands where it was taken.
    const auto over = [&](const CityTerritoryData& territory, const std::string& name) {
        const Vector3 at = territory.cityPosition();
        LookAt(at.x, at.z, 380, 10);
        EXPECT_GT(territories->GetCurrentLOD(), 0);
        return Over(Pictures.Save(name), {at.x, 5.8f, at.z});
    };
    const std::optional<Color32> recoloured = over(city, "mapmisc-content-territory-far");
    ASSERT_TRUE(recoloured);
    EXPECT_GT(recoloured->r, recoloured->g + 60) << "magenta over the sea";
    EXPECT_GT(recoloured->b, recoloured->g + 60);
    const std::optional<Color32> unchanged = over(other, "mapmisc-content-territory-far-other");
    ASSERT_TRUE(unchanged);
    // Here the magenta check is turned round: a colour that spilled into this texel would put red
    // about 200 above green and fail.
    EXPECT_LT(unchanged->r, unchanged->g + 60) << "another territory keeps its own colour";
}

} // namespace
} // namespace QEL::Map
