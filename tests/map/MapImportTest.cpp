/*
 * Maps built by the fixture are turned into file bytes by MapDataWriter, read back through
 * MapBinaryImporterManager, and then checked field by field or written once more and compared byte
 * for byte. Older section layouts are made by overriding section versions in the writer's options,
 * and broken files by changing bytes after writing or changing the map before it. Three outcomes
 * are kept apart: a full map, an empty default map for a missing stream or unknown major version,
 * and a null pointer for damaged content. The tests share two pieces of process-wide state: the
 * importer registry, which one test adds to, and the pinned random generator, which is released
 * after use.
 */
#include "base/random/Random.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/MapDataSectionType.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/utils/Hash.h"
#include "map/utils/PropertyData.h"
#include "mapgen/MapDataWriter.h"
#include "support/base/ExpectedErrors.h"
#include "support/map/MapDataFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace QEL::Map::config {
namespace {

using mapgen::MapDataWriter;
using testing::ElementsAre;
using Section = MapDataSectionType;

// Wraps the bytes in a stream that owns them. The returned pointer refers to the span but shares
// ownership of the whole pair, so the bytes live as long as the stream does, even after this
// function returns.
TextStream StreamOf(Bytes bytes)
{
    // The span starts empty and is set on the next line, once the bytes have reached their final
    // place. A span taken from the parameter before the move would not be tied to the vector held
    // here.
    const auto holder = std::make_shared<std::pair<Bytes, ByteSpan>>(std::move(bytes), ByteSpan());
    holder->second = ByteSpan(holder->first);
    return TextStream(holder, &holder->second);
}

// Loads under the fixed name "World", which the error texts expected further down repeat. The
// bytes are taken by value, so a caller can import the same file many times or give up its copy
// with std::move.
Ptr<TerramoldData> Import(Bytes bytes)
{
    return MapBinaryImporterManager::LoadFromStream("World", StreamOf(std::move(bytes)));
}

// Fetches a layer by its position in the map and casts it. A position past the end throws from
// at(), while a layer of another type comes back as null, so a wrong cast shows up as a failed
// check on the pointer.
template <class T>
Ptr<T> LayerOf(const TerramoldData& data, size_t index)
{
    return data.map->mapLayers.at(index).As<T>();
}

// Checks the newest layout in two ways. The byte comparison covers the whole file but would miss a
// mistake that the writer and the importer share, such as two fields swapped in both; the named
// values below it catch that for the fields they cover.
TEST(MapImport, EverySectionReadsBackAsItWasWritten)
{
    const Bytes file = test::WriteMapWithEverySection();
    const Ptr<TerramoldData> data = Import(file);
    ASSERT_TRUE(data);
    // What the importer read, written again, is the same file: nothing was lost or moved.
    EXPECT_EQ(MapDataWriter().Write(*data), file);

    EXPECT_EQ(data->version, Version(2, 7));
    EXPECT_EQ(data->setting->dataFolder, "Assets/Q7/Res/Map/MapData/World1/");
    EXPECT_FALSE(data->map->useCustomNavigation);
    ASSERT_EQ(data->bindings.size(), 2u);
    EXPECT_EQ(data->bindings[1]->name, "winter");
    EXPECT_EQ(data->bindings[1]->dynamicObstacleManager->gridSize, Vector2(15, 25));
    EXPECT_EQ(data->map->lodConfig->lods.at(2).cameraHeight, 250);
    // The orthographic size stands before the field of view.
    EXPECT_EQ(data->map->camera->orthongonalSize, 33);
    EXPECT_EQ(data->map->camera->verticalFov, 42);
    EXPECT_THAT(data->modelTemplates->modelTemplates.at(1)->childrenPrefabs.at(0)->childrenPrefabScalingIndex,
                ElementsAre(0, 1));
    EXPECT_EQ(data->terrainPrefabManager->groups.at(0)->id, 40);
    EXPECT_EQ(data->varyingTileSizeTerrainPrefabManager->groups.at(0)->prefabPaths.at(0)->size, Vector2Int(2, 2));
    EXPECT_THAT(data->pluginList->pluginLayerNames, ElementsAre("MarchPlugin", "CloudPlugin"));

    // The order of this list matters beyond the test itself: other tests address layers by
    // position, such as 4 for "LayerGround", 12 for "LayerTerritory" and 14 for
    // "LayerRegionColor". A layer inserted earlier in the fixture shifts those numbers.
    std::vector<std::string> names;
    for (const Ptr<MapLayerData>& layer : data->map->mapLayers) {
        names.push_back(layer->name);
        EXPECT_THAT(layer->bindingIDs, ElementsAre(0));
    }
    EXPECT_THAT(names, ElementsAre("GridModels", "Models", "Borders", "Shapes", "LayerGround", "LayerVaryingGround",
                                   "Railway", "LayerLOD", "Rivers", "LayerDecoration", "LayerDecorationBorder",
                                   "LayerFog", "LayerTerritory", "LayerRegion", "LayerRegionColor"));
    // The two type names differ by one word. The layer is a CircleBorderLayerData, so casting it
    // to CircleBorderData must give null rather than a pointer of the wrong type.
    EXPECT_TRUE(LayerOf<CircleBorderData>(*data, 2) == nullptr);
    EXPECT_TRUE(LayerOf<CircleBorderLayerData>(*data, 2));
    EXPECT_EQ(LayerOf<GridModelLayerData>(*data, 0)->objects.at(0)->scale, Vector3(2, 2, 2));
    // The second slot holds no object. It must stay in the list as null, since dropping it would
    // move the objects after it.
    EXPECT_FALSE(LayerOf<GridModelLayerData>(*data, 0)->objects.at(1));
    const auto ground = LayerOf<BlendTerrainLayerData>(*data, 4);
    EXPECT_THAT(ground->tiles.at(0)->heights.value(), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(ground->tiles.at(0)->subTypeIndex, 2);
    const auto shapes = LayerOf<ShapeLayerData>(*data, 3);
    // A layer may lack its config altogether; absence is read back as null, not as a config filled
    // with defaults.
    EXPECT_FALSE(shapes->config);
    EXPECT_EQ(shapes->objects.at(0)->name, "Lagoon");
    // Properties are matched by the hash of their name, so the expected side hashes the plain text
    // with the same function.
    EXPECT_EQ(shapes->objects.at(0).As<ShapeData>()->properties->properties().at(0)->nameHash(),
              Utils::JenkinsHash("depth"));

    const auto territories = LayerOf<CityTerritoryLayerData>(*data, 12);
    EXPECT_EQ(territories->config->lodConfigs.at(1).shaderLOD, 100);
    const Ptr<CityTerritorySubLayerData> sub = territories->subLayers.at(0);
    EXPECT_TRUE(sub->offsetIndex);
    EXPECT_THAT(sub->byteGrids.value(), ElementsAre(1, 1, 0, 1, 1, 0));
    // The expected error is announced before the lookup that follows, and the lookup must still
    // return the stored 4.
    test::ExpectError("Has hash collision");
    EXPECT_EQ(sub->territories.at(0)->properties->GetInt(Utils::JenkinsHash("level")), 4);

    const auto colors = LayerOf<RuntimeRegionColorLayerData>(*data, 14);
    EXPECT_EQ(colors->layers.at(0)->regions.at(1).id, -2);
    EXPECT_EQ(Color32(colors->layers.at(0)->regions.at(1).color), Color32(0, 64, 255, 128));

    const Ptr<MapGlobalObstacleManager> obstacles = data->bindings[0]->globalObstacleManager;
    EXPECT_THAT(obstacles->meshes.at(0)->GetValidIntIndices().value(), ElementsAre(0, 2, 1));
    EXPECT_THAT(obstacles->outlineEdges.edges.value(), ElementsAre(Vector2Int(0, 1)));
    EXPECT_THAT(data->gridRegionSetting->gridData, ElementsAre(0x34, 0x12, 1, 0, 2, 0));
    EXPECT_THAT(data->cameraCollider->indices, ElementsAre(0, 2, 1));
}

// One older layout to try: the section to write at an older version, and the checks to run on the
// map read from that file.
struct OlderSection
{
    Section section;
    int32_t version;
    std::function<void(const TerramoldData&)> check;
};

// Writes one section at an older version while the rest keep the writer's defaults, then checks
// that fields the older layout lacks hold default values. The checks tell something because the
// fixture stores other values: useCustomNavigation is false in the newest file, so true here can
// only be the default.
TEST(MapImport, AnOlderSectionLeavesItsLaterFieldsAtTheirDefaults)
{
    const std::vector<OlderSection> cases = {
        {Section::Setting, 1,
         [](const TerramoldData& data) {
             EXPECT_EQ(data.map->width, 900);
             EXPECT_EQ(data.map->lodConfig->lods.size(), 3u);
             EXPECT_EQ(data.map->fixedViewportExtendedSize, 0);
             EXPECT_EQ(data.map->maxCameraColliderHeight, 100);
             EXPECT_TRUE(data.map->useCustomNavigation);
             // A fatal assertion guards the indexing below it. It returns from this lambda alone,
             // so the remaining cases still run.
             ASSERT_EQ(data.bindings.size(), 1u);
             EXPECT_EQ(data.bindings[0]->name, "default");
             EXPECT_EQ(data.bindings[0]->dynamicObstacleManager->gridSize, Vector2(20, 20));
         }},
        {Section::Setting, 9,
         [](const TerramoldData& data) {
             // At this version both bindings are already stored, but the second one's grid size is
             // not: it reads as (20, 20), where the newest layout gives (15, 25).
             ASSERT_EQ(data.bindings.size(), 2u);
             EXPECT_EQ(data.bindings[1]->dynamicObstacleManager->gridSize, Vector2(20, 20));
         }},
        {Section::ModelTemplate, 1,
         [](const TerramoldData& data) {
             EXPECT_FALSE(data.modelTemplates->transformTable);
             EXPECT_THAT(data.modelTemplates->modelTemplates.at(1)->childrenPrefabs.at(0)->childrenPrefabRotationIndex,
                         ElementsAre(0, 0));
         }},
        {Section::TerrainPrefabManager, 2,
         [](const TerramoldData& data) {
             // The same group has id 40 in the newest layout, so 0 shows that the id was not read.
             EXPECT_EQ(data.terrainPrefabManager->groups.at(0)->id, 0);
             EXPECT_THAT(data.terrainPrefabManager->groups.at(0)->prefabPaths.at(0)->subGroupPrefabPaths,
                         ElementsAre("Assets/Q7/Res/Map/Ground/Sand0b.prefab"));
         }},
        {Section::GridModelLayer, 2,
         [](const TerramoldData& data) {
             EXPECT_EQ(LayerOf<GridModelLayerData>(data, 0)->yRotation, 0);
             EXPECT_FALSE(LayerOf<GridModelLayerData>(data, 0)->enableFrustumCullMeshInstance);
         }},
        {Section::BlendTerrainLayer, 1,
         [](const TerramoldData& data) {
             const auto ground = LayerOf<BlendTerrainLayerData>(data, 4);
             EXPECT_TRUE(ground->useGeneratedLOD);
             // Heights are optional, and an older tile has none at all, which differs from a tile
             // with an empty list. The newest layout gives 0, 1, 2, 3 for this tile.
             EXPECT_FALSE(ground->tiles.at(0)->heights);
             EXPECT_EQ(ground->tiles.at(0)->subTypeIndex, 0);
             EXPECT_EQ(ground->layerPosition, Vector3());
         }},
        {Section::VaryingTileSizeTerrainLayer, 1,
         [](const TerramoldData& data) {
             const auto ground = LayerOf<VaryingTileSizeTerrainLayerData>(data, 5);
             EXPECT_EQ(ground->yRotation, 0);
             EXPECT_FALSE(ground->tiles.at(0)->heights);
             EXPECT_FALSE(ground->tiles.at(0)->clipped);
         }},
        {Section::DecorationBorderLayer, 1,
         [](const TerramoldData& data) {
             const auto border = LayerOf<GridModelLayerData2>(data, 10);
             EXPECT_EQ(border->realLayerBounds, Rect(1, 3, 360, 360));
             EXPECT_TRUE(border->enableObjectMaterialChange);
             EXPECT_FALSE(border->modifierOptions);
         }},
        {Section::ShapeLayer, 1,
         [](const TerramoldData& data) {
             const auto shapes = LayerOf<ShapeLayerData>(data, 3);
             EXPECT_FALSE(shapes->combinedShapeMeshInfo.combinedVertices);
             EXPECT_TRUE(shapes->combinedShapeMeshInfo.customIDToShapeMeshIndex.empty());
         }},
        {Section::GlobalObstacles, 1,
         [](const TerramoldData& data) {
             const Ptr<MapGlobalObstacleManager> obstacles = data.bindings[0]->globalObstacleManager;
             // Even the first version yields a mesh, with its vertices in place; the parts added
             // later are absent rather than empty.
             ASSERT_EQ(obstacles->meshes.size(), 1u);
             EXPECT_THAT(obstacles->meshes[0]->obstacleVertices,
                         ElementsAre(Vector2(0, 0), Vector2(10, 0), Vector2(0, 10)));
             EXPECT_FALSE(obstacles->gridObstacles);
             EXPECT_FALSE(obstacles->outlineEdges.edges);
         }},
        {Section::GlobalObstacles, 5,
         [](const TerramoldData& data) {
             const Ptr<MapGlobalObstacleManager> obstacles = data.bindings[0]->globalObstacleManager;
             // This version lies between the two extremes: the offset is already read, while the
             // outline edges are not yet there.
             EXPECT_EQ(obstacles->yOffset, 0.25f);
             EXPECT_FALSE(obstacles->outlineEdges.edgeVertices);
         }},
        {Section::RegionColorLayer, 1,
         [](const TerramoldData& data) {
             EXPECT_TRUE(LayerOf<RuntimeRegionColorLayerData>(data, 14)->showRegionInGame);
         }},
    };
    for (const OlderSection& older : cases) {
        SCOPED_TRACE(testing::Message() << "section " << static_cast<int>(older.section) << " version "
                                        << older.version);
        MapDataWriter::Options options;
        // A single entry is overridden per case, so a failure points to that section. The map is
        // also built anew each time, which keeps the cases independent.
        options.versions[older.section] = older.version;
        const Ptr<TerramoldData> data = Import(MapDataWriter(options).Write(*test::MakeMapWithEverySection()));
        ASSERT_TRUE(data);
        older.check(*data);
    }
}

// Each version of each section, of each kind of ground and of both forms of the territories, is read whole and
// written again to the same bytes: the writer and the importer agree on every older layout, field by field.
TEST(MapImport, EveryVersionOfEverySectionReadsBackAsItWasWritten)
{
    // Counts the files that went through both writes, so that the test cannot pass with loops that
    // hardly ran.
    int files = 0;
    for (const test::Ground ground : {test::Ground::Blend, test::Ground::SimpleBlend, test::Ground::TileBlock}) {
        for (const bool firstForm : {false, true}) {
            const Ptr<TerramoldData> source = test::MakeMapWithGround(ground);
            if (firstForm) {
                // The first form keeps its grids in two bytes a cell.
                const Ptr<CityTerritorySubLayerData> sub =
                    source->map->mapLayers.at(12).As<CityTerritoryLayerData>()->subLayers[0];
                // The grid is held in one of two optional lists, so the byte grid is cleared when
                // the short one is set. The value 65535 fills both bytes of a cell, so a reader
                // that took one byte per cell would not reproduce it.
                sub->byteGrids.reset();
                sub->shortGrids = std::vector<uint16_t>{0, 65535, 0, 0, 65535, 0};
            }
            for (int32_t type = 0; type < static_cast<int32_t>(Section::Total); ++type) {
                const auto section = static_cast<Section>(type);
                // Versions count from 1 up to and including the newest, so raising a section's
                // newest version extends this test without a change here.
                for (int32_t version = 1; version <= NewestSectionVersion(section); ++version) {
                    SCOPED_TRACE(testing::Message() << "ground " << static_cast<int>(ground) << " first form "
                                                    << firstForm << " section " << type << " version " << version);
                    MapDataWriter::Options options;
                    options.versions[section] = version;
                    options.firstFormTerritories = firstForm;
                    const Bytes file = MapDataWriter(options).Write(*source);
                    const Ptr<TerramoldData> data = Import(file);
                    ASSERT_TRUE(data);
                    EXPECT_EQ(data->map->mapLayers.at(4)->name, "LayerGround");
                    // The second write needs the same options as the first, as a default writer
                    // would produce the newest layout. The comparison is with the file and not
                    // with the source map, because an older layout drops fields that the source
                    // still has.
                    EXPECT_EQ(MapDataWriter(options).Write(*data), file);
                    ++files;
                }
            }
        }
    }
    // Three kinds of ground times two territory forms give six rounds, so files is six times the
    // sum of the newest versions. Passing 300 needs that sum to be at least 51: 6 * 50 is exactly
    // 300 and would fail.
    EXPECT_GT(files, 300);
}

// Writes the territories in their first form only and checks what that form can carry. The same
// sub-layer read from the second form has offsetIndex set and has properties; here both must be
// missing while the grid arrives intact.
TEST(MapImport, TheFirstTerritoryFormIsReadWhenTheSecondIsMissing)
{
    MapDataWriter::Options options;
    options.firstFormTerritories = true;
    const Ptr<TerramoldData> source = test::MakeMapWithEverySection();
    const Ptr<CityTerritorySubLayerData> sub = source->map->mapLayers.at(12).As<CityTerritoryLayerData>()->subLayers[0];
    sub->byteGrids.reset();
    sub->shortGrids = std::vector<uint16_t>{0, 65535, 0, 0, 65535, 0};
    const Ptr<TerramoldData> data = Import(MapDataWriter(options).Write(*source));
    ASSERT_TRUE(data);
    const auto territories = LayerOf<CityTerritoryLayerData>(*data, 12);
    EXPECT_TRUE(territories->generateEngineAssets);
    EXPECT_FALSE(territories->subLayers[0]->offsetIndex);
    EXPECT_THAT(territories->subLayers[0]->shortGrids.value(), ElementsAre(0, 65535, 0, 0, 65535, 0));
    EXPECT_FALSE(territories->subLayers[0]->territories[0]->properties);
}

// Both failures log an error yet return a usable map with no layers and one binding named
// "default". Callers therefore cannot detect them by testing for null, unlike the damaged files
// tested below.
TEST(MapImport, AMissingFileOrAnUnknownMajorVersionGivesAnEmptyMap)
{
    test::ExpectError("Load Map Failed: World");
    // The file opens with a four-byte count and the four letters of the tag, so the major version
    // starts at byte 8. It is stored low byte first, and changing that one byte turns 2 into 3.
    Bytes unknown = test::WriteMapWithEverySection();
    // After the tag "comp" and its count.
    unknown[8] = 3;
    for (const Ptr<TerramoldData>& data :
         {MapBinaryImporterManager::LoadFromStream("World", nullptr), Import(unknown)}) {
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->map->mapLayers.empty());
        ASSERT_EQ(data->bindings.size(), 1u);
        EXPECT_EQ(data->bindings[0]->name, "default");
        EXPECT_TRUE(data->map->mapInfo);
        // The version is the default one, not the 3 found in the file, so nothing of the unknown
        // header leaks into the empty map.
        EXPECT_EQ(data->version, Version());
    }
}

// Registers importers for versions that are already taken and shows that the earlier one keeps its
// place. The registrations outlast this test, so a test that needs an unknown major version must
// not use 9.
TEST(MapImport, TheFirstImporterOfAVersionStays)
{
    class Marking final : public MapBinaryImporter
    {
    public:
        Marking(int32_t version, int32_t mark) : MapBinaryImporter(version), mMark(mark) {}

        // Ignores the file's content and reports the mark as the map's width, which tells the test
        // which importer was chosen.
        Ptr<TerramoldData> Load(int32_t minorVersion, const std::string& /*mapName*/,
                                ByteReader& /*reader*/) const override
        {
            const Ptr<TerramoldData> data = New<TerramoldData>();
            data->version = {mVersion, minorVersion};
            data->map->width = static_cast<float>(mMark);
            return data;
        }

    private:
        int32_t mMark;
    };
    // Version 9 is registered twice, with marks 1 and 2, and the first must win. Version 2 already
    // has the real importer, so mark 3 must have no effect: the untouched file still gives the
    // stored width of 900.
    MapBinaryImporterManager::RegisterImporter(std::make_shared<Marking>(9, 1));
    MapBinaryImporterManager::RegisterImporter(std::make_shared<Marking>(9, 2));
    MapBinaryImporterManager::RegisterImporter(std::make_shared<Marking>(2, 3));
    Bytes file = test::WriteMapWithEverySection();
    EXPECT_EQ(Import(file)->map->width, 900);
    file[8] = 9;
    EXPECT_EQ(Import(file)->map->width, 1);
}

// Shows that the tag's letters are not compared and that the tag may be empty. Its count does
// matter, since it decides where the versions and the section table begin.
TEST(MapImport, AnyTagIsTaken)
{
    Bytes renamed = test::WriteMapWithEverySection();
    // Four letters replace four letters, so no position in the file changes.
    std::copy_n("pmoc", 4, renamed.begin() + 4);
    const Ptr<TerramoldData> data = Import(renamed);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->map->mapLayers.size(), 15u);

    // Without its four letters the file is shorter, and the table's positions, from the first byte, move with it.
    Bytes untagged = test::WriteMapWithEverySection();
    // The count becomes 0 and the four letters go, which makes the file four bytes shorter.
    std::fill_n(untagged.begin(), 4, 0);
    untagged.erase(untagged.begin() + 4, untagged.begin() + 8);
    // Without the letters, the count takes 4 bytes, the two versions 8 and the number of sections
    // 4, which puts the first entry at byte 16.
    const size_t table = 16;
    for (size_t entry = table; entry < table + 8 * static_cast<size_t>(Section::Total); entry += 8) {
        int64_t start = 0;
        std::memcpy(&start, &untagged[entry], 8);
        // Sections moved four bytes towards the start, so a section listed at 200 now begins at
        // 196. A negative entry marks an absent section and must stay as it is.
        start -= start >= 0 ? 4 : 0;
        std::memcpy(&untagged[entry], &start, 8);
    }
    ASSERT_TRUE(Import(untagged));
    // The writer puts the usual tag back, so the result must equal the ordinary file and not the
    // untagged one.
    EXPECT_EQ(MapDataWriter().Write(*Import(untagged)), test::WriteMapWithEverySection());
}

// Damage must give null rather than a partly filled map, and must leave nothing behind that spoils
// a later import.
TEST(MapImport, ADamagedFileGivesNoMapAndAGoodOneLoadsAfterwards)
{
    test::ExpectError("Load Map Failed: World: section");
    test::AllowError("Load Map Failed: World");
    const Bytes file = test::WriteMapWithEverySection();
    // Tries each proper prefix of the file. Length 0 belongs here too: a stream with no bytes
    // counts as damaged and gives null, while a null stream gives the empty map.
    for (size_t length = 0; length < file.size(); ++length) {
        const Ptr<TerramoldData> data = Import(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
        ASSERT_FALSE(data) << "cut at " << length;
    }

    // A table that names too few sections lacks a section that every map has.
    for (const int32_t tableSize : {0, 5, 8, 14}) {
        MapDataWriter::Options options;
        options.tableSize = tableSize;
        EXPECT_FALSE(Import(MapDataWriter(options).Write(*test::MakeMapWithEverySection()))) << tableSize;
    }
    // Each of these sections is left out alone, so each one is shown to be required on its own.
    for (const Section required :
         {Section::Setting, Section::ModelTemplate, Section::TerrainPrefabManager, Section::Camera,
          Section::LocalObstacles, Section::GlobalObstacles, Section::GridRegionSetting}) {
        MapDataWriter::Options options;
        options.omitted = {required};
        EXPECT_FALSE(Import(MapDataWriter(options).Write(*test::MakeMapWithEverySection())))
            << static_cast<int>(required);
    }

    // Whatever a flipped bit makes of the file, the import ends, with a map or with none.
    test::AllowError("Load Map Failed");
    // Pinning makes the 3000 flips the same on each run, so a failure can be repeated.
    Random::Pin(25);
    for (int i = 0; i < 3000; ++i) {
        Bytes flipped = file;
        const auto at = static_cast<size_t>(Random::Range(0, static_cast<int>(file.size())));
        // Flips one bit of one byte: a drawn 3 gives the mask 1 << 3 = 8, which changes bit 3 and
        // leaves the others.
        flipped[at] ^= static_cast<uint8_t>(1 << Random::Range(0, 8));
        Import(std::move(flipped));
    }
    // Gives up the pinned sequence, so that tests run later in this process do not depend on it.
    Random::Pin(std::nullopt);

    const Ptr<TerramoldData> good = Import(file);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->map->mapLayers.size(), 15u);
}

/// Where each section of a file begins, by the table after its tag and versions.
std::vector<int64_t> SectionStarts(const Bytes& file)
{
    // Follows the header in file order. With the usual tag the count reads 4, the skips lead to
    // byte 8 and then past both versions to byte 16, the number of entries is read there, and the
    // table starts at byte 20.
    ByteReader reader(file);
    reader.Skip(static_cast<size_t>(reader.ReadInt32()));
    reader.Skip(8);
    std::vector<int64_t> starts(static_cast<size_t>(reader.ReadInt32()));
    for (int64_t& start : starts) {
        start = reader.ReadInt64();
    }
    return starts;
}

// Zeros read as absent layers, empty lists and versions of nothing: a file whose sections stop short of their ends,
// or run past them, gives no map, as a cut one does. A section that a newer tool wrote may end in more than this
// reader knows.
TEST(MapImport, ASectionThatDoesNotReadToItsEndGivesNoMap)
{
    test::ExpectError("Load Map Failed: World: section");
    const Bytes file = test::WriteMapWithEverySection();
    const std::vector<int64_t> starts = SectionStarts(file);

    Bytes halfZeroed = file;
    // The header and table lie in the first half and survive, so the failure has to come from the
    // sections themselves.
    std::fill(halfZeroed.begin() + static_cast<std::ptrdiff_t>(file.size() / 2), halfZeroed.end(), 0);
    EXPECT_FALSE(Import(halfZeroed));

    // Each section alone, zeroed but for its version, or followed by a stray byte.
    int lastSections = 0;
    std::vector<Section> readWhenZeroed;
    for (size_t type = 0; type < starts.size(); ++type) {
        const auto start = static_cast<size_t>(starts[type]);
        // A section's end is not stored, so it is taken as the nearest start after its own, or the
        // end of the file. The table need not follow file order: with starts 100, 300 and 200, the
        // section at 100 ends at 200.
        size_t end = file.size();
        for (const int64_t other : starts) {
            if (other > starts[type] && static_cast<size_t>(other) < end) {
                end = static_cast<size_t>(other);
            }
        }
        // Absent sections have no bytes to change, and sections of at most five bytes have next to
        // nothing after their four-byte version.
        if (starts[type] < 0 || type == static_cast<size_t>(Section::CityTerritoryLayer) || end - start <= 5) {
            continue;
        }
        Bytes zeroed = file;
        // The fill begins four bytes in, so the section keeps its true version and is read by its
        // usual layout.
        std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(start + 4),
                  zeroed.begin() + static_cast<std::ptrdiff_t>(end), 0);
        // Successes are collected rather than failed on the spot, since zeros can happen to form a
        // valid section. The full list is compared after the loop.
        if (Import(zeroed)) {
            readWhenZeroed.push_back(static_cast<Section>(type));
        }
        // A byte can be appended without moving other sections just for the one that ends the
        // file.
        if (end == file.size()) {
            Bytes longer = file;
            longer.push_back(1);
            EXPECT_FALSE(Import(longer)) << "section " << type << " followed by a byte";

            // The same bytes that failed a moment ago must load once the section claims a version
            // one above the newest known. That version number is the first thing in the section,
            // so it is overwritten at start.
            const int32_t newer = NewestSectionVersion(static_cast<Section>(type)) + 1;
            std::memcpy(longer.data() + start, &newer, sizeof newer);
            EXPECT_TRUE(Import(longer)) << "section " << type << " of a newer version";
            ++lastSections;
        }
    }
    // Exactly one section reaches the end of the file; this also proves that the checks in that
    // branch ran.
    EXPECT_EQ(lastSections, 1);
    // In this file the zeros of two sections read whole: the camera's values, and local obstacles of empty lists.
    EXPECT_THAT(readWhenZeroed, ElementsAre(Section::Camera, Section::LocalObstacles));
    ASSERT_TRUE(Import(file));
}

// One way to spoil a map in memory: apply changes a good map before it is written, and what names
// the case in a failure message.
struct Damage
{
    const char* what;
    std::function<void(TerramoldData&)> apply;
};

// The files here have a sound layout, and only a value inside is out of range. Length checks
// cannot notice that, so the importer has to compare each such index with the table it points
// into.
TEST(MapImport, IndicesOutsideTheirTablesAreFormatErrors)
{
    const std::vector<Damage> cases = {
        {"a detail level's asset past the string table",
         [](TerramoldData& data) { data.modelTemplates->modelTemplates[0]->lodInfo.lodPrefabPathIndices = {0, 3}; }},
        {"a child's asset before the string table",
         [](TerramoldData& data) {
             data.modelTemplates->modelTemplates[1]->childrenPrefabs[0]->childrenPrefabPathIndices = {2, -1};
         }},
        {"a territory's block past the blocks",
         [](TerramoldData& data) {
             data.map->mapLayers.at(12).As<CityTerritoryLayerData>()->subLayers[0]->territories[0]->blockIndex = 1;
         }},
        {"an edge's block below -1",
         [](TerramoldData& data) {
             data.map->mapLayers.at(12).As<CityTerritoryLayerData>()->subLayers[0]->edgesInfo[0]->blockIndex = -2;
         }},
        {"no binding to hold the obstacles", [](TerramoldData& data) { data.bindings.clear(); }},
    };
    test::ExpectError("Load Map Failed: World: section");
    for (const Damage& damage : cases) {
        // Built inside the loop because apply changes the map; a shared one would carry the damage
        // of earlier cases into later ones.
        const Ptr<TerramoldData> data = test::MakeMapWithEverySection();
        damage.apply(*data);
        EXPECT_FALSE(Import(MapDataWriter().Write(*data))) << damage.what;
    }
}

// Two threads import and write the same file at once, 20 times each, to show that concurrent
// imports do not disturb each other. They share just the source bytes, which neither changes, as
// Import works on its own copy.
TEST(MapImport, TwoThreadsImportAtOnce)
{
    const Bytes file = test::WriteMapWithEverySection();
    // Sized before the threads start and not resized afterwards, so each thread's reference to its
    // own element stays valid.
    std::vector<Bytes> written(2);
    std::vector<std::thread> threads;
    for (Bytes& out : written) {
        threads.emplace_back([&file, &out] {
            for (int i = 0; i < 20; ++i) {
                const Ptr<TerramoldData> data = Import(file);
                // A failed import is stored as no bytes, which differs from the file and so fails
                // the comparison at the end.
                out = data ? MapDataWriter().Write(*data) : Bytes();
                // Stopping at the first mismatch keeps the bad result; another round could
                // overwrite it with a good one and hide the failure.
                if (out != file) {
                    return;
                }
            }
        });
    }
    // Both threads must finish before their results are read, and destroying a thread that was not
    // joined would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(written[0], file);
    EXPECT_EQ(written[1], file);
}

} // namespace
} // namespace QEL::Map::config
