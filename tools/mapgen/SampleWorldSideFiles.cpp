/*
 * Builds the sample world's navigation mesh, ruins, splines, region properties, camera bounds,
 * JSON settings and file list, each returned as bytes in memory. The world-dependent builders only
 * read the `World` they are given, and no builder calls another or keeps state between calls, so
 * they can run in any order. The JSON builders share `JsonBytes`, while most of the binary ones
 * push values through a `ByteWriter`. Those binary records carry no field names, so the order and
 * width of the writes are the format itself. What ties the outputs together is shared constants
 * and repeated names, which have to change together.
 */
#include "mapgen/SampleWorldSideFiles.h"

#include "base/bytes/ByteWriter.h"
#include "base/json/Json.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "base/text/Format.h"
#include "map/navigation/NavMeshFileWriter.h"
#include "map/utils/PropertyData.h"
#include "mapgen/MapWriting.h"

namespace mapgen::sampleworld {
namespace {

using namespace base;
using namespace QEL::Map;

// Copies exactly the characters of the indented text, so no terminating zero ends up in the file.
Bytes JsonBytes(const Json& json)
{
    const std::string text = json.DumpIndented();
    return Bytes(text.begin(), text.end());
}

} // namespace

// Lays a square grid over the world and turns each cell whose centre is off every island into two
// triangles. Only the centre is tested, so coasts come out stepped and a kept cell may overlap
// land at its edge.
Bytes MakeNavigationMesh(const World& world)
{
    Nav::NavMeshSource source;
    const int32_t cells = world.Cells(kObstacleCell);
    // Turns a grid index into an integer coordinate in thousandths of a world unit: with cells 2
    // wide, index 3 would give 6000.
    const auto fixed = [](int32_t i) { return static_cast<int32_t>(static_cast<float>(i) * kObstacleCell * 1000); };
    // One slot per grid corner, one more per side than there are cells; -1 marks a corner that has
    // no vertex yet.
    std::vector<int32_t> corners(static_cast<size_t>(cells + 1) * static_cast<size_t>(cells + 1), -1);
    // Creates a corner's vertex on first use and returns the same index afterwards, so
    // neighbouring cells share vertices and are joined along their edges. Corners surrounded by
    // land never get a vertex.
    const auto corner = [&](int32_t x, int32_t z) {
        int32_t& index = corners[static_cast<size_t>(z * (cells + 1) + x)];
        if (index < 0) {
            index = static_cast<int32_t>(source.vertices.size());
            source.vertices.emplace_back(fixed(x), fixed(z));
        }
        return index;
    };
    int32_t southEnd = -1;
    // Rows must stay the outer loop: the regions below are ranges of consecutive triangles, which
    // works only if all southern rows are emitted before the first northern one.
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            const Vector2 centre((static_cast<float>(x) + 0.5f) * kObstacleCell,
                                 (static_cast<float>(z) + 0.5f) * kObstacleCell);
            if (world.IslandAt(centre) >= 0) {
                continue;
            }
            // Type 1 marks cells whose centre is less than 150 from the raft, type 0 the rest.
            // Both types need an entry in `typeSettings`.
            const auto type = static_cast<uint16_t>(Vector2::Distance(centre, world.raft) < 150 ? 1 : 0);
            const int32_t a = corner(x, z);
            const int32_t b = corner(x + 1, z);
            const int32_t c = corner(x + 1, z + 1);
            const int32_t d = corner(x, z + 1);
            // Splits the cell along the diagonal from a to c, with both triangles wound the same
            // way. Each triangle adds three indices here and one type below, so the two lists stay
            // in step.
            source.triangles.insert(source.triangles.end(), {a, b, c, a, c, d});
            source.triangleTypes.insert(source.triangleTypes.end(), {type, type});
            // Remembers the last triangle of the southern half. With 5 rows, 5 / 2 is 2, so rows 0
            // and 1 are south and the middle row goes north. It stays -1 if the south has no open
            // cell.
            if (z < cells / 2) {
                southEnd = static_cast<int32_t>(source.triangleTypes.size()) - 1;
            }
        }
    }
    source.typeSettings = {Nav::TriangleTypeSetting(0, true), Nav::TriangleTypeSetting(1, true)};
    // Each region is given by the index of its last triangle, inclusive, and the second starts
    // where the first stops. If rows 0 to 1 of a fully open 4 by 4 grid are south, the ends are 15
    // and 31.
    source.regions = {{southEnd, 1, false}, {static_cast<int32_t>(source.triangleTypes.size()) - 1, 2, false}};
    source.mapWidth = world.size;
    source.mapHeight = world.size;
    source.inflectionDistance = 0.5f;
    source.outlineEdgeGridSize = 150;
    return Nav::NavMeshFileWriter::Write(source);
}

// Writes two ruin types, then one ruin at the centre of each small island, in the order of
// `world.islands`. Reordering the islands therefore changes every ruin's type, turn, name and
// number.
Bytes MakeRuins(const World& world)
{
    ByteWriter writer;
    const auto floats = [&](std::initializer_list<float> values) {
        for (const float value : values) {
            writer.WriteFloat(value);
        }
    };
    writer.WriteInt32(1);
    // The number of type records that follow; a ruin refers to its type by position, 0 for the
    // wreck and 1 for the tower.
    writer.WriteInt32(2);
    WriteMapString(writer, "wreck");
    floats({0.45f, 0.3f, 0.2f, 1});
    WriteMapString(writer, ModelPath("ruin_wreck"));
    WriteMapString(writer, "tower");
    floats({0.6f, 0.6f, 0.55f, 1});
    WriteMapString(writer, ModelPath("ruin_tower"));
    // The ruins are collected first because their count has to be written ahead of them. The
    // pointers refer into `world.islands`, which stays unchanged during the call.
    std::vector<const Island*> small;
    for (const Island& island : world.islands) {
        if (island.model == SmallIsland) {
            small.push_back(&island);
        }
    }
    writer.WriteInt32(static_cast<int32_t>(small.size()));
    for (size_t i = 0; i < small.size(); ++i) {
        const Vector2 at = small[i]->centre;
        // The map's second axis becomes z in 3D, with height 0.
        floats({at.x, 0, at.y});
        floats({1, 1, 1});
        // The turn, type, name and number all follow from the index: the third ruin, i = 2, is
        // turned 74 degrees, is a wreck, and is called ruin_3 with number 102.
        const Quaternion turn = Quaternion::Euler(0, 37.0f * static_cast<float>(i), 0);
        floats({turn.x, turn.y, turn.z, turn.w});
        writer.WriteInt32(static_cast<int32_t>(i % 2));
        WriteMapString(writer, Format("ruin_{0}", i + 1));
        writer.WriteInt32(static_cast<int32_t>(100 + i));
    }
    return writer.Data();
}

// Writes three lanes placed relative to the raft, then one record per entry of `kLODHeights`.
Bytes MakeSplines(const World& world)
{
    ByteWriter writer;
    writer.WriteInt32(1);
    writer.WriteInt32(0);
    constexpr int32_t kLanes = 3;
    writer.WriteInt32(kLanes);
    for (int32_t i = 0; i < kLanes; ++i) {
        for (const float value : {-120.0f, -6.0f, 120.0f, 6.0f}) {
            writer.WriteFloat(value);
        }
        WriteMapString(writer, "Assets/Q7/Res/Map/Splines/current_lane.prefab");
        // The lanes sit 240 apart in x, centred on the raft, and the middle one is set back
        // further: z is 200, 260 and 200 below the raft's.
        for (const float value : {world.raft.x - 240 + 240 * static_cast<float>(i), 0.3f,
                                  world.raft.y - 200 - 60 * static_cast<float>(i % 2)}) {
            writer.WriteFloat(value);
        }
    }
    writer.WriteInt32(static_cast<int32_t>(kLODHeights.size()));
    for (size_t i = 0; i < kLODHeights.size(); ++i) {
        // The level's index is written, not its height from `kLODHeights`; only the number of
        // heights matters here.
        writer.WriteFloat(static_cast<float>(i));
        writer.WriteFloat(0.1f);
        // The flag is 1 for the last level alone.
        writer.WriteByte(i + 1 == kLODHeights.size() ? 1 : 0);
        writer.WriteInt32(100 + 100 * static_cast<int32_t>(i));
        writer.WriteByte(0);
    }
    return writer.Data();
}

// Gives four regions, numbered from 1, a text property and an integer one. Each property is
// written as type, name, value, and the type decides how the value is encoded.
Bytes MakeRegionColorProperties()
{
    ByteWriter writer;
    const std::vector<const char*> names = {"southwest", "southeast", "northwest", "northeast"};
    writer.WriteInt32(1);
    writer.WriteInt32(1);
    writer.WriteInt32(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        writer.WriteInt32(static_cast<int32_t>(i + 1));
        // Must match the number of properties written below for each region.
        writer.WriteInt32(2);
        writer.WriteInt32(static_cast<int32_t>(PropertyType::String));
        WriteMapString(writer, "name");
        WriteMapString(writer, names[i]);
        writer.WriteInt32(static_cast<int32_t>(PropertyType::Int));
        WriteMapString(writer, "tax");
        // The tax rises by 5 per region: southeast, number 2, gets 10.
        writer.WriteInt32(static_cast<int32_t>(5 * (i + 1)));
    }
    return writer.Data();
}

// Writes a square inset by 120 from every edge of the world, its corners in order around the
// outline. A world of size 1000 gives 120 to 880; the size must exceed 240 or the sides would
// cross.
Bytes MakeCameraLookAtArea(const World& world)
{
    const float low = 120;
    const float high = world.size - 120;
    ByteWriter writer;
    writer.WriteInt32(1);
    const std::vector<Vector3> corners = {{low, 0, low}, {low, 0, high}, {high, 0, high}, {high, 0, low}};
    writer.WriteInt32(static_cast<int32_t>(corners.size()));
    for (const Vector3 point : corners) {
        writer.WriteFloat(point.x);
        writer.WriteFloat(point.y);
        writer.WriteFloat(point.z);
    }
    return writer.Data();
}

Bytes MakeConfig()
{
    Json config = Json::Object();
    config.Set("map_dir", SampleWorldPaths::kMapFolder);
    config.Set("config_dir", "Assets/Q7/Res/Map/Config/");
    config.Set("intuitive_zoom_file", "Assets/Q7/Res/Map/Config/intuitive_zoom.bytes");
    config.Set("navigation_mode", "island_ocean");
    config.Set("global_obstacle_mode", "island_ocean");
    config.Set("ground_baking_shader", "Q7/GroundBaking");
    config.Set("obstacle_material", "Assets/Q7/Res/Map/Materials/obstacle.mat");
    config.Set("brush_folder", "Assets/Q7/Res/Map/Brushes/");
    config.Set("front_tile_size", kFrontTile);
    config.Set("ground_tile_size", kGroundTile);
    config.Set("split_fog_tile_size", kFogTile);
    config.Set("camera_clamp_border", true);
    // The same constant sets the cell size of the navigation mesh, so the two grids agree.
    config.Set("obstacle_grid_size", kObstacleCell);
    // Matches the default setting in the map list and the file name in `kCameraSetting`.
    config.Set("camera_settings", Json::Array({"default"}));
    config.Set("map_list_dir", SampleWorldPaths::kMapListFolder);
    config.Set("frame_action_max_execute_time", 3);
    config.Set("enable_update_clip_plane", true);
    return JsonBytes(config);
}

Bytes MakeMapList()
{
    Json entry = Json::Object();
    entry.Set("id", 1);
    entry.Set("name", SampleWorldPaths::kMapName);
    entry.Set("file_folder", SampleWorldPaths::kDataFolder);
    entry.Set("default_camera_setting", "default");
    entry.Set("is_main_map", true);
    entry.Set("camera_clamp_border", true);
    Json list = Json::Object();
    list.Set("maps", Json::Array({entry}));
    // Has to equal the name of an entry in `maps`, which the shared constant ensures.
    list.Set("active_map", SampleWorldPaths::kMapName);
    return JsonBytes(list);
}

Bytes MakeCameraSetting()
{
    // Height and field of view are stored as JSON strings, unlike the plain numbers elsewhere in
    // this setting.
    const auto row = [](const char* name, const char* height, const char* fov) {
        return Json::Object({{"name", name}, {"height", height}, {"fov", fov}});
    };
    Json setting = Json::Object();
    setting.Set("rotation_x_angle", 45);
    // A twist turns the map all the way round, at every height up to the farthest.
    setting.Set("horizontal_rotation_range", 180);
    // Lies above the highest row of `camera_heights`, 900, so the limit covers every height listed
    // there.
    setting.Set("max_horizontal_rotation_height", 1000);
    setting.Set("2_finger_rotate", true);
    setting.Set("camera_heights", Json::Array({row("max", "900", "40"), row("min", "20", "30"),
                                               row("world_min", "40", "30"), row("city", "60", "32")}));
    setting.Set("bouncing_time", 0.2);
    setting.Set("bouncing_height_world", 4);
    setting.Set("bouncing_height_city", 4);
    // Refers to rows of `camera_heights` by name, here heights 40 to 60, so renaming a row means
    // changing it here too.
    setting.Set("building_lod_scale",
                Json::Object({{"min", "world_min"}, {"max", "city"}, {"camera_height_when_city_is_at_center", "50"}}));
    return JsonBytes(setting);
}

// Keeps the caller's order and any duplicates; an empty list still yields the leading 1 and a
// count of 0.
Bytes MakeFileList(const std::vector<std::string>& paths)
{
    ByteWriter writer;
    writer.WriteInt32(1);
    writer.WriteInt32(static_cast<int32_t>(paths.size()));
    for (const std::string& path : paths) {
        WriteMapString(writer, path);
    }
    return writer.Data();
}

} // namespace mapgen::sampleworld
