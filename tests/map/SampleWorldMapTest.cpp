/*
 * Checks the generated sample world as data, without drawing it. The generator returns a map from
 * path to bytes; the fixture puts each entry into the test's resources as a text asset, and the
 * tests read them back through the map engine's resource service and its parsers. Other tests
 * compare worlds made from different seeds and sizes. The last two go through the baker instead,
 * checking that baked files equal the generator's bytes and that an unknown file name stops the
 * bake.
 */
#include "mapgen/SampleWorldMap.h"
#include "assets/R.h"
#include "base/bytes/ByteReader.h"
#include "base/json/Json.h"
#include "engine/assets/TextAsset.h"
#include "map/RegisterTypes.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/config/MapConfig.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/MapCoreDef.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/navigation/MeshCfg.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "map/utils/Readers.h"
#include "mapgen/MapDataWriter.h"
#include "mapgen/MapFileKind.h"
#include "support/assets/AssetsTest.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <set>

namespace QEL::Map {
namespace {

using namespace mapgen;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

// Returns a std::string so that callers can append a file name with +; they add the slash
// themselves.
std::string Folder()
{
    return SampleWorldPaths::kDataFolder;
}

/// The sample world's files behind the map engine's own resource service.
class SampleWorldMap : public test::CoreTest
{
public:
    SampleWorldMap()
    {
        for (const auto& [path, bytes] : MakeSampleWorldFiles({})) {
            const Ptr<TextAsset> asset = New<TextAsset>();
            // Copies the whole range, so zero bytes inside the binary files are kept and do not
            // end the text.
            asset->Text.assign(bytes.begin(), bytes.end());
            Resources->Add(path, asset);
        }
    }

    // Shared, because tests also hand it to MapConfig and to the module's resource manager.
    std::shared_ptr<MapResourceMgrImpl> Service = std::make_shared<MapResourceMgrImpl>();
};

TEST_F(SampleWorldMap, ItsDataFileHasEverySectionThatTheWorldMapReads)
{
    // The first argument is the name that the map list gives this map, and does not mean that the
    // file has no content.
    const Ptr<config::TerramoldData> data = config::MapBinaryImporterManager::LoadFromStream(
        "empty", Service->LoadTextStream(Folder() + "/mapData1.bytes"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version.major, 2);
    EXPECT_EQ(data->setting->dataFolder, Folder());
    EXPECT_TRUE(data->map->useCustomNavigation);
    ASSERT_EQ(data->bindings.size(), 1u);
    EXPECT_EQ(data->bindings[0]->name, "default");

    std::vector<std::string> layers;
    for (const Ptr<config::MapLayerData>& layer : data->map->mapLayers) {
        layers.push_back(layer->name);
    }
    // ElementsAre checks the order as well as the names. The order matters below, where layers are
    // picked by index: 0 is the front, 10 the fog and 11 the city territories.
    EXPECT_THAT(layers, ElementsAre("LayerFront", "LayerCircleBorder", "LayerShape", "LayerGround",
                                    "LayerVaryingTileSizeGround", "LayerRailway", "LayerLOD", "LayerRiver",
                                    "LayerDecoration", "LayerDecorationBorder", "LayerSplitFog", "LayerCityTerritory",
                                    "LayerRegion", "LayerRegionColor"));
    for (const config::MapDataSectionType section :
         {config::MapDataSectionType::Setting, config::MapDataSectionType::ModelTemplate,
          config::MapDataSectionType::TerrainPrefabManager, config::MapDataSectionType::Camera,
          config::MapDataSectionType::LocalObstacles, config::MapDataSectionType::GlobalObstacles,
          config::MapDataSectionType::GridRegionSetting}) {
        // The offsets are indexed by the section's enum value. A negative offset fails the check,
        // and at() throws if the table is too short for the section.
        EXPECT_GE(data->sectionDataOffset.at(static_cast<size_t>(section)), 0) << static_cast<int>(section);
    }
    EXPECT_FALSE(data->varyingTileSizeTerrainPrefabManager->groups.empty());
    EXPECT_FALSE(data->cameraCollider->vertices.empty());
    ASSERT_TRUE(data->gridRegionSetting);

    // Islands, cities and the raft are all there to be seen.
    const auto front = data->map->mapLayers[0].As<config::GridModelLayerData>();
    // Counts only the entries that are not null, since the length of the list alone would not show
    // that there are models.
    const auto models = std::count_if(front->objects.begin(), front->objects.end(),
                                      [](const Ptr<config::GridMapObjectData>& object) { return bool(object); });
    EXPECT_GE(models, 10);
    const auto territories = data->map->mapLayers[11].As<config::CityTerritoryLayerData>();
    EXPECT_GE(territories->subLayers.at(0)->territories.size(), 5u);
    EXPECT_FALSE(territories->subLayers.at(0)->edgesInfo.empty());
    EXPECT_EQ(data->map->mapLayers[10].As<config::SplitFogLayerData>()->fogTilePrefabPaths.size(), 16u);
}

TEST_F(SampleWorldMap, TheSameSeedMakesTheSameWorld)
{
    const MapDataWriter writer;
    // Both worlds are built from scratch and compared as written bytes, so state carried over from
    // one run to the next would show up as a difference in the file.
    EXPECT_EQ(writer.Write(*MakeSampleWorldData({7, 1})), writer.Write(*MakeSampleWorldData({7, 1})));
    EXPECT_NE(writer.Write(*MakeSampleWorldData({7, 1})), writer.Write(*MakeSampleWorldData({8, 1})));
    // Four times the area, at the same density.
    const Ptr<config::TerramoldData> large = MakeSampleWorldData({7, 2});
    // The second parameter scales the side of the world, so going from 1 to 2 doubles the width.
    // Obstacles should then grow about fourfold, but the check asks only for more than threefold,
    // which leaves room for uneven placement: 50 meshes in the small world need more than 150 in
    // the large one, not 200.
    EXPECT_EQ(large->map->width, 2 * MakeSampleWorldData({7, 1})->map->width);
    EXPECT_GT(large->bindings[0]->globalObstacleManager->meshes.size(),
              3 * MakeSampleWorldData({7, 1})->bindings[0]->globalObstacleManager->meshes.size());
}

TEST_F(SampleWorldMap, TheConfigurationAndTheMapListLeadToTheDataFile)
{
    const Ptr<MapConfig> config = MapConfig::CreateFromFile(SampleWorldPaths::kConfig, Service, nullptr);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->mapListDir, SampleWorldPaths::kMapListFolder);
    EXPECT_TRUE(config->configResDir.ends_with("/"));
    EXPECT_TRUE(config->mapListDir.ends_with("/"));

    const std::optional<Bytes> list = Service->LoadTextBytes(config->mapListDir + "/maplist.bytes", true);
    ASSERT_TRUE(list);
    const Json maps = Json::Parse(AsText(*list));
    // Stops the test unless there is exactly one entry, so that At(0) below has something to
    // return.
    ASSERT_EQ(maps["maps"].Size(), 1u);
    const Json& entry = maps["maps"].At(0);
    EXPECT_EQ(entry["name"].AsString(), "empty");
    EXPECT_EQ(entry["file_folder"].AsString(), Folder());
    EXPECT_EQ(entry["default_camera_setting"].AsString(), "default");

    // The background load finds every file in the list, each once, by the path that its reader asks for.
    const TextStream files = Service->LoadTextStream(Folder() + "/exported_file_list.bytes");
    ASSERT_TRUE(files);
    ByteReader reader(*files);
    // The value is dropped; reading it moves the reader past the int32 in front of the string
    // array.
    reader.ReadInt32();
    const std::vector<std::string> paths = Utils::ReadStringArray(reader);
    // Order does not matter here and further paths are allowed, so a new file in the list does not
    // break this check.
    EXPECT_THAT(paths, IsSupersetOf({Folder() + "/mapData1.bytes", Folder() + "/NavMesh1.bytes",
                                     Folder() + "/CameraLookAtArea.bytes", Folder() + "/ruin_data.bytes",
                                     Folder() + "/OptimizedTiles/OptimizedTileData1.bytes"}));
    EXPECT_THAT(paths, Contains(Folder() + "/Res/terrain_lod_data_ex.bytes"));
    EXPECT_THAT(paths, IsSupersetOf(
                           {Folder() + "/BigTiles/all_tiles.bytes", Folder() + "/BigTiles/GridModelLayer2Header.bytes",
                            Folder() + "/BigTiles/RemovableObjects.bytes", Folder() + "/BorderBigTiles/all_tiles.bytes",
                            Folder() + "/BorderBigTiles/DecorationBorderLayerHeader.bytes"}));
    // A set drops duplicates, so a list of three paths with one repeated would give 2 against 3.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size()) << "each once";
    for (const std::string& path : paths) {
        EXPECT_TRUE(Service->Exists(path)) << path;
    }
}

TEST_F(SampleWorldMap, ItsNavigationMeshAndLookAtAreaAreRead)
{
    // The path comes from the engine's own helper, so this also checks that the generator stores
    // the mesh where the engine looks for it.
    const TextStream navigation = Service->LoadTextStream(MapCoreDef::GetNavMeshDataFilePath(Folder()));
    ASSERT_TRUE(navigation);
    const std::unique_ptr<Nav::MeshCfg> mesh = Nav::MeshCfg::CreateFromBytes(*navigation);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->TriangleCount(), 1000);
    EXPECT_EQ(mesh->mapWidth(), 1800);

    // CameraClampInRegion::Load is given no service, so the test's one is installed for the whole
    // module first.
    MapModuleResourceMgr::SetResourceManagerImpl(Service);
    const std::shared_ptr<CameraClampInRegion> area =
        CameraClampInRegion::Load(MapCoreDef::GetCameraLookAtAreaDataPath(Folder()), nullptr);
    // Reset before the assertions, because a failing ASSERT returns from the test at once and
    // would leave this service installed for later tests.
    MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
    ASSERT_TRUE(area);
    ASSERT_EQ(area->vertices().size(), 4u);
    // Clockwise seen from above: the signed area of the ground polygon is negative.
    float twiceArea = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 a = area->vertices()[i];
        // The remainder joins the last corner to the first, which closes the polygon.
        const Vector3 b = area->vertices()[(i + 1) % 4];
        // For the corners (0, 0), (0, 1), (1, 1), (1, 0) in x and z the terms are 0, -1, -1 and 0.
        // The sum of -2 is twice the area, negative for this clockwise order.
        twiceArea += a.x * b.z - b.x * a.z;
    }
    EXPECT_LT(twiceArea, 0);
}

using BakedSampleWorld = test::AssetsTest;

TEST_F(BakedSampleWorld, TheContentBakesTheWorldThatTheGeneratorMakes)
{
    // The map's content names the map's own components and settings.
    RegisterTypes();
    Bake("", {"engine", "map"}, [](baker::Baker& baker) {
        baker.AddKind(MapFileKind());
        baker.AddKind(MapModelKind());
    });
    // Made with the default parameters, so content that named another seed would bake a different
    // data file and fail the comparison.
    const std::map<std::string, Bytes> files = MakeSampleWorldFiles({});
    // The explicit conversion gives the elements of the braced list one type, which the loop needs
    // to deduce it.
    for (const std::string& path : {std::string(SampleWorldPaths::kConfig), Folder() + "/mapData1.bytes",
                                    Folder() + "/NavMesh1.bytes", Folder() + "/exported_file_list.bytes"}) {
        const Ptr<TextAsset> asset = R::Load<TextAsset>(path);
        ASSERT_TRUE(asset) << path;
        EXPECT_EQ(asset->Text, std::string(files.at(path).begin(), files.at(path).end())) << path;
    }
}

TEST_F(BakedSampleWorld, AFileThatTheWorldLacksIsAMistakeOfTheContent)
{
    try {
        // The generator makes mapData1.bytes but no mapData2.bytes, so the bake has to throw.
        Bake("folder: Assets/Q7/Res/Map/MapData\nmapfile SampleWorld/mapData2.bytes: {seed: 7}", {},
             [](baker::Baker& baker) {
                 baker.AddKind(MapFileKind());
                 baker.AddKind(MapModelKind());
             });
        // Reached only if the bake returns normally; without it, accepting the unknown file would
        // pass unnoticed.
        ADD_FAILURE() << "baked";
    } catch (const std::exception& error) {
        // Matches part of the message, so the rest of its wording may change, while an exception
        // for another reason still fails.
        EXPECT_THAT(error.what(), testing::HasSubstr("the sample world map has no file"));
    }
}

} // namespace
} // namespace QEL::Map
