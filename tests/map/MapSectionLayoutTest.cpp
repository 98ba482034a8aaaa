// Sections written byte by byte as the format lays them out, independent of the writer that the other tests use.

#include "base/bytes/ByteWriter.h"
#include "map/data/MapBinaryImporter.h"
#include "map/data/MapDataSectionType.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/data/TerritoryLayerData.h"

#include "support/base/ExpectedErrors.h"

#include <gmock/gmock.h>

#include <functional>

namespace QEL::Map::config {
namespace {

using Section = MapDataSectionType;
using testing::ElementsAre;

/// Writes one section's bytes.
using Body = std::function<void(ByteWriter&)>;

// Writes the byte count as a 32-bit integer ahead of the text itself, so "comp" puts a 4 before
// its four characters and an empty string is a lone zero. The count must match the bytes that
// follow, or a reader would start the next field in the wrong place.
void Text(ByteWriter& w, std::string_view text)
{
    w.WriteInt32(static_cast<int32_t>(text.size()));
    w.WriteText(text);
}

// Writes the values in list order with no count before them. A section that stores a counted list
// of floats has to write the count itself first, as the height lists below do.
void Floats(ByteWriter& w, std::initializer_list<float> values)
{
    for (const float v : values) {
        w.WriteFloat(v);
    }
}

// Writes the fields that open a layer section: version, a flag, id, name and three floats. The
// layer's own fields follow directly, so a test calls this before it writes anything else into the
// section. The version goes first, and the layout of the rest has to suit it.
void LayerFrame(ByteWriter& w, int32_t version, int32_t id)
{
    w.WriteInt32(version);
    w.WriteBool(true);
    w.WriteInt32(id);
    Text(w, "Layer");
    Floats(w, {0, 0, 0});
}

/// A file with the sections that every map needs, each as small as it can be, and those that a test gives.
Ptr<TerramoldData> ImportWith(std::map<Section, Body> sections)
{
    // These bodies are the fallback for sections that a test leaves out. Counts in them are zero
    // and optional parts are switched off, so each body stays short and what a test checks comes
    // from its own section.
    const std::map<Section, Body> required = {
        {Section::Setting,
         [](ByteWriter& w) {
             w.WriteInt32(1);
             Floats(w, {1, 500});
             Text(w, "Data");
             Floats(w, {100, 100, 0});
             w.WriteBool(false);
             // A count with nothing after it. The damage test below writes the same section with
             // -1 in this place.
             w.WriteInt32(0);
         }},
        {Section::ModelTemplate,
         [](ByteWriter& w) {
             w.WriteInt32(1);
             w.WriteInt32(0);
             w.WriteInt32(0);
         }},
        {Section::TerrainPrefabManager,
         [](ByteWriter& w) {
             w.WriteInt32(1);
             w.WriteInt32(0);
         }},
        {Section::Camera,
         [](ByteWriter& w) {
             w.WriteInt32(1);
             // The first three floats are the position, here 50 up the y axis.
             Floats(w, {0, 50, 0, 0, 0, 0, 1});
             w.WriteBool(false);
             // Orthographic size first, then vertical field of view: 0 and 51.
             Floats(w, {0, 51});
         }},
        {Section::LocalObstacles,
         [](ByteWriter& w) {
             w.WriteInt32(1);
             Floats(w, {0, 0});
             w.WriteInt32(0);
             w.WriteInt32(0);
             Text(w, "");
         }},
        {Section::GlobalObstacles,
         [](ByteWriter& w) {
             // A section that starts with 1 ends after the text and two integers. The outline test
             // below starts it with 6 and has to write a good deal more.
             w.WriteInt32(1);
             Text(w, "");
             w.WriteInt32(0);
             w.WriteInt32(0);
         }},
        {Section::GridRegionSetting,
         [](ByteWriter& w) {
             w.WriteInt32(1);
             w.WriteBool(false);
         }},
    };
    // insert leaves a key alone that is already there, so a section given by the test wins over
    // the minimal one with the same key. Assigning the required sections over the map instead
    // would throw the test's bytes away.
    sections.insert(required.begin(), required.end());
    ByteWriter w;
    // The header is a counted text, two integers and the number of slots in the offset table. The
    // table follows at once, with one slot for each value below Section::Total.
    Text(w, "comp");
    w.WriteInt32(2);
    w.WriteInt32(0);
    const auto total = static_cast<int32_t>(Section::Total);
    w.WriteInt32(total);
    // Remembers where the table starts, because its slots are filled in later. The header before
    // it takes 4 + 4 bytes for the text and 4 for each of three integers, so the table begins at
    // byte 20.
    const size_t table = w.Data().size();
    for (int32_t i = 0; i < total; ++i) {
        // A slot that keeps -1 belongs to a section that the file does not have. Slots are 64 bits
        // wide, which is where the factor 8 below comes from.
        w.WriteInt64(-1);
    }
    for (const auto& [section, body] : sections) {
        // The offset is the size of the data so far, counted from the start of the file, so it has
        // to be taken before the body is written. Afterwards it would point at the section's end.
        // The slot for section s lies at table + 8 * s, whatever order the bodies are written in.
        w.WriteAt(table + 8 * static_cast<size_t>(section), static_cast<int64_t>(w.Data().size()));
        body(w);
    }
    // The bytes and the span over them share one allocation. The span is set in a second step
    // because it must refer to the copy inside the holder; a span over the writer's own buffer
    // would dangle once this function returns.
    const auto holder = std::make_shared<std::pair<Bytes, ByteSpan>>(w.Data(), ByteSpan());
    holder->second = ByteSpan(holder->first);
    // The stream points at the span but shares ownership of the whole holder, so the bytes live as
    // long as the stream does. "Layout" is the map name that the expected error messages repeat.
    return MapBinaryImporterManager::LoadFromStream("Layout", TextStream(holder, &holder->second));
}

// This Camera section takes the place of the minimal one in ImportWith. Its numbers differ from
// one another and from the minimal ones, so a swapped or skipped field shows up in the
// expectations.
TEST(MapSectionLayout, TheCameraStoresItsOrthographicSizeBeforeItsFieldOfView)
{
    const Ptr<TerramoldData> data = ImportWith({{Section::Camera, [](ByteWriter& w) {
                                                     w.WriteInt32(1);
                                                     Floats(w, {1, 2, 3, 0, 0, 0, 1});
                                                     w.WriteBool(true);
                                                     // 33 is the orthographic size and 42 the field of
                                                     // view. Both are written although the camera is
                                                     // orthographic.
                                                     Floats(w, {33, 42});
                                                 }}});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->map->camera->position, Vector3(1, 2, 3));
    EXPECT_TRUE(data->map->camera->orthographic);
    EXPECT_EQ(data->map->camera->orthongonalSize, 33);
    EXPECT_EQ(data->map->camera->verticalFov, 42);
}

TEST(MapSectionLayout, AGridModelWithoutRotationOrScaleTakesTwentyFourBytes)
{
    const Ptr<TerramoldData> data = ImportWith({{Section::GridModelLayer, [](ByteWriter& w) {
                                                     LayerFrame(w, 1, 6);
                                                     // Rows before columns, so one row of two cells. Two
                                                     // cell records have to follow.
                                                     w.WriteInt32(1); // rows
                                                     w.WriteInt32(2); // cols
                                                     Floats(w, {10, 10});
                                                     w.WriteInt32(0);
                                                     // The first cell is filled. Its record is this flag
                                                     // (1 byte), the id (4), the position (12), three
                                                     // more flags (3) and the template id (4), which
                                                     // makes the 24 bytes of the test's name.
                                                     w.WriteBool(true);
                                                     w.WriteInt32(61);
                                                     Floats(w, {5, 0, 5});
                                                     // With the three flags set this way no rotation or
                                                     // scale is stored, and the template id comes next. A
                                                     // reader that expected either would take its floats
                                                     // from the bytes of the second cell.
                                                     w.WriteBool(true);
                                                     w.WriteBool(true);
                                                     w.WriteBool(false);
                                                     w.WriteInt32(11);
                                                     w.WriteBool(false); // the second cell is empty
                                                     w.WriteInt32(0);    // no detail levels
                                                 }}});
    ASSERT_TRUE(data);
    const auto layer = data->map->mapLayers.at(0).As<GridModelLayerData>();
    // The count of rows ends up in zTileCount and the count of columns in xTileCount. The two
    // differ so that an exchange cannot pass unseen.
    EXPECT_EQ(layer->xTileCount, 2);
    EXPECT_EQ(layer->zTileCount, 1);
    const auto model = layer->objects.at(0).As<GridModelData>();
    EXPECT_EQ(model->id(), 61);
    EXPECT_EQ(model->modelTemplateID, 11);
    // Neither value is in the file, so the importer has to supply the neutral ones.
    EXPECT_EQ(model->rotation, Quaternion::Identity);
    EXPECT_EQ(model->scale, Vector3::One);
    // An empty cell keeps its slot as a null entry, so an index into the list still matches the
    // cell. If it were dropped, at(1) would throw.
    EXPECT_FALSE(layer->objects.at(1));
    EXPECT_TRUE(layer->config->lodConfigs.empty());
}

TEST(MapSectionLayout, HeightsOfACellWithoutATileAreReadPastOrNotStored)
{
    // Blend terrain: the flag of an empty cell still has its heights written, which belong to no tile.
    const Ptr<TerramoldData> blend = ImportWith({{Section::BlendTerrainLayer, [](ByteWriter& w) {
                                                      LayerFrame(w, 6, 4);
                                                      w.WriteInt32(1);
                                                      w.WriteInt32(2);
                                                      Floats(w, {10, 10});
                                                      // Cell 0 has a tile: the flag, then its four
                                                      // integers. The false flag further down is the whole
                                                      // record of cell 1.
                                                      w.WriteBool(true);
                                                      w.WriteInt32(41); // id
                                                      w.WriteInt32(7);  // template id
                                                      w.WriteInt32(3);  // type
                                                      w.WriteInt32(5);  // index
                                                      w.WriteBool(false);
                                                      w.WriteInt32(0); // no detail levels
                                                      w.WriteBool(false);
                                                      // One number for each cell, with or without a tile.
                                                      // The 2 becomes tile 0's subTypeIndex, and the 9
                                                      // belongs to the empty cell and is dropped.
                                                      w.WriteInt32(2);
                                                      w.WriteInt32(9);
                                                      // Heights of cell 0: a flag, a count of 1 and the
                                                      // value 4.
                                                      w.WriteBool(true);
                                                      w.WriteInt32(1);
                                                      w.WriteFloat(4);
                                                      // Heights of the empty cell: a flag, a count of 2,
                                                      // then 8 and 9. The reader has to consume them
                                                      // without a tile to put them in, and tile 0 must
                                                      // still hold just its own 4.
                                                      w.WriteBool(true);
                                                      w.WriteInt32(2);
                                                      Floats(w, {8, 9});
                                                  }}});
    ASSERT_TRUE(blend);
    const auto ground = blend->map->mapLayers.at(0).As<BlendTerrainLayerData>();
    const Ptr<BlendTerrainTileData> tile = ground->tiles.at(0);
    EXPECT_EQ(tile->id(), 41);
    EXPECT_EQ(tile->templateID, 7);
    EXPECT_EQ(tile->type, 3);
    EXPECT_EQ(tile->index, 5);
    EXPECT_EQ(tile->subTypeIndex, 2);
    EXPECT_THAT(tile->heights.value(), ElementsAre(4));
    EXPECT_FALSE(ground->useGeneratedLOD);

    // Varying tile size: an empty cell has its two flags and no heights, whatever the second says.
    const Ptr<TerramoldData> varying = ImportWith({{Section::VaryingTileSizeTerrainLayer, [](ByteWriter& w) {
                                                        LayerFrame(w, 3, 5);
                                                        // Two rows of two, so four cells. The first two get
                                                        // tiles and the last two are empty.
                                                        w.WriteInt32(2);
                                                        w.WriteInt32(2);
                                                        Floats(w, {10, 10});
                                                        w.WriteBool(true);
                                                        Floats(w, {0, 0, 0});
                                                        w.WriteInt32(0); // no big tiles
                                                        // Each filled cell is a flag and five integers,
                                                        // which start with 50 for the first and 51 for the
                                                        // second. The closing -1 is the tile's bigTileIndex,
                                                        // in keeping with the empty list of big tiles above.
                                                        for (int i = 0; i < 2; ++i) {
                                                            w.WriteBool(true);
                                                            for (const int32_t v : {50 + i, 1, 2, 3, -1}) {
                                                                w.WriteInt32(v);
                                                            }
                                                        }
                                                        // Cells 2 and 3 have no tile, so each is a single
                                                        // false flag.
                                                        w.WriteBool(false);
                                                        w.WriteBool(false);
                                                        w.WriteInt32(0);
                                                        w.WriteFloat(90); // yaw
                                                        w.WriteBool(true);
                                                        // From here each of the four cells has a pair of
                                                        // flags. Cell 0 has both set, so a count of 1 and
                                                        // the height 6 follow its pair.
                                                        w.WriteBool(true);
                                                        w.WriteBool(true);
                                                        w.WriteInt32(1), w.WriteFloat(6);
                                                        // Cell 1 has a tile but neither flag, so no count
                                                        // follows and its heights stay unset.
                                                        w.WriteBool(false);
                                                        w.WriteBool(false);
                                                        // The pairs of the empty cells 2 and 3 are both
                                                        // false, true. A reader that went by the second flag
                                                        // alone would take the bytes after it for a height
                                                        // count and lose its place in the section.
                                                        w.WriteBool(false);
                                                        w.WriteBool(true);
                                                        w.WriteBool(false);
                                                        w.WriteBool(true);
                                                        w.WriteBool(true);
                                                        w.WriteInt32(0);
                                                    }}});
    ASSERT_TRUE(varying);
    const auto layer = varying->map->mapLayers.at(0).As<VaryingTileSizeTerrainLayerData>();
    EXPECT_EQ(layer->yRotation, 90);
    EXPECT_THAT(layer->tiles.at(0)->heights.value(), ElementsAre(6));
    EXPECT_TRUE(layer->tiles.at(0)->hasHeightData);
    // Heights that are not stored are an empty optional, not a list of length zero.
    EXPECT_FALSE(layer->tiles.at(1)->heights);
    EXPECT_EQ(layer->tiles.at(1)->bigTileIndex, -1);
    EXPECT_TRUE(layer->heightSetting.useTileHeight);
}

TEST(MapSectionLayout, OrdersThatDifferFromTheRecords)
{
    // The order of this list has no effect on the file, since std::map sorts the sections by
    // enumerator. That is why the border layer is expected at index 0 of mapLayers and the region
    // layer, given before it here, at index 1.
    const Ptr<TerramoldData> data = ImportWith({
        // Outline edges come before their vertices.
        {Section::GlobalObstacles,
         [](ByteWriter& w) {
             w.WriteInt32(6);
             Text(w, "");
             w.WriteInt32(0);
             w.WriteInt32(0);
             w.WriteInt32(0);
             w.WriteFloat(5);
             Floats(w, {0, 0, 0, 0});
             w.WriteBool(false);
             w.WriteInt32(0);
             Text(w, "");
             w.WriteFloat(0);
             // One edge, which joins vertices 0 and 1. After it come the count of 2 vertices and
             // their coordinates, (1, 2) and (3, 4). The edge therefore names vertices that have
             // not been read yet, so its indices can't be checked against them at this point.
             w.WriteInt32(1);
             w.WriteInt32(0);
             w.WriteInt32(1);
             w.WriteInt32(2);
             Floats(w, {1, 2, 3, 4});
         }},
        // A region's colour comes before its id.
        {Section::RegionColorLayer,
         [](ByteWriter& w) {
             LayerFrame(w, 1, 22);
             w.WriteInt32(1);
             Text(w, "Sea");
             w.WriteInt32(1);
             w.WriteInt32(1);
             Floats(w, {10, 10});
             w.WriteInt32(1);
             w.WriteInt16(-3);
             w.WriteInt32(1);
             // Four colour bytes, with blue third: 51 / 255 gives the 0.2 expected below.
             w.WriteByte(255);
             w.WriteByte(0);
             w.WriteByte(51);
             w.WriteByte(255);
             // The id follows the colour. Read the other way round, the four colour bytes would
             // turn into the id. The same -3 was written as a 16-bit number earlier in the
             // section.
             w.WriteInt32(-3);
         }},
        // The detail levels' render-texture flags follow the combine level.
        {Section::CircleBorderLayer,
         [](ByteWriter& w) {
             LayerFrame(w, 2, 3);
             Floats(w, {100, 100});
             w.WriteInt32(0);
             // One detail level. The count also settles how many render-texture flags stand at the
             // end of the section, which here is one.
             w.WriteInt32(1);
             Floats(w, {0, 0.1f});
             w.WriteBool(false);
             w.WriteInt32(100);
             // The combine level lies between the detail level's other fields and its flag, so the
             // flags need a second pass over levels that have already been read.
             w.WriteInt32(2);
             w.WriteBool(true);
         }},
    });
    ASSERT_TRUE(data);
    // The outline data hangs on the map's binding, whereas the layers checked below come from the
    // map itself.
    const Ptr<MapGlobalObstacleManager> obstacles = data->bindings[0]->globalObstacleManager;
    EXPECT_THAT(obstacles->outlineEdges.edges.value(), ElementsAre(Vector2Int(0, 1)));
    EXPECT_THAT(obstacles->outlineEdges.edgeVertices.value(), ElementsAre(Vector2(1, 2), Vector2(3, 4)));
    const auto border = data->map->mapLayers.at(0).As<CircleBorderLayerData>();
    EXPECT_EQ(border->combineBorderLOD, 2);
    EXPECT_TRUE(border->config->lodConfigs.at(0).useRenderTexture);
    const auto colors = data->map->mapLayers.at(1).As<RuntimeRegionColorLayerData>();
    const RuntimeRegionColorData region = colors->layers.at(0)->regions.at(0);
    EXPECT_EQ(region.id, -3);
    EXPECT_FLOAT_EQ(region.color.b, 0.2f);
    EXPECT_TRUE(colors->showRegionInGame);
}

// Damage makes the import return null and log an error that names the map and the section. Each
// expected error is announced before the import that causes it.
TEST(MapSectionLayout, ANegativeCountOrAVariantListPastItsGroupIsDamage)
{
    test::ExpectError("Load Map Failed: Layout: section Setting: a negative count -1");
    EXPECT_FALSE(ImportWith({{Section::Setting, [](ByteWriter& w) {
                                  w.WriteInt32(1);
                                  Floats(w, {1, 500});
                                  Text(w, "Data");
                                  Floats(w, {100, 100, 0});
                                  w.WriteBool(false);
                                  // The same bytes as the minimal Setting section except for this
                                  // count, so the failure can have no other cause.
                                  w.WriteInt32(-1);
                              }}}));
    test::ExpectError("Load Map Failed: Layout: section TerrainPrefabManager: 2 lists of alternatives");
    EXPECT_FALSE(ImportWith({{Section::TerrainPrefabManager, [](ByteWriter& w) {
                                  w.WriteInt32(2);
                                  w.WriteInt32(1);
                                  // The group holds one prefab, Sand.prefab.
                                  w.WriteInt32(1);
                                  Text(w, "Sand.prefab");
                                  // Two lists of alternatives for a group of one prefab: the
                                  // second list has nothing to belong to. Both lists are well
                                  // formed, so the count alone makes the section fail.
                                  w.WriteInt32(2);
                                  for (int i = 0; i < 2; ++i) {
                                      w.WriteInt32(1);
                                      Text(w, "SandB.prefab");
                                  }
                              }}}));
}

TEST(MapSectionLayout, AFirstFormOwnerGridReadsMinusOneAsNoTerritory)
{
    const Ptr<TerramoldData> data = ImportWith({{Section::NewCityTerritoryLayer, [](ByteWriter& w) {
                                                     LayerFrame(w, 1, 24);
                                                     // One sub-layer, which the expectations below read
                                                     // back as subLayers.at(0).
                                                     w.WriteInt32(1);
                                                     w.WriteInt32(1); // rows
                                                     w.WriteInt32(2); // cols
                                                     Floats(w, {10, 10});
                                                     w.WriteInt32(0);    // no territories
                                                     w.WriteBool(false); // no mask
                                                     w.WriteInt32(0);    // no edges
                                                     // One 16-bit owner for each cell, so two for a grid
                                                     // of 1 by 2. The bits of -1 read as unsigned are
                                                     // 65536 - 1 = 65535, while the 4 stays as it is.
                                                     w.WriteInt16(-1);
                                                     w.WriteInt16(4);
                                                     w.WriteInt32(0); // detail levels
                                                 }}});
    ASSERT_TRUE(data);
    const auto sub = data->map->mapLayers.at(0).As<CityTerritoryLayerData>()->subLayers.at(0);
    EXPECT_THAT(sub->shortGrids.value(), ElementsAre(65535, 4));
    // This form fills shortGrids, and byteGrids stays unset.
    EXPECT_FALSE(sub->byteGrids);
    EXPECT_TRUE(sub->blocks.empty());
    EXPECT_EQ(sub->maskTextureWidth, 0);
}

} // namespace
} // namespace QEL::Map::config
