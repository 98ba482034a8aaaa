/*
 * Builds the sample world's decoration files: one layer of palms, rocks, islands, raft and
 * lighthouse, and a border layer of buoys along the world's edge. AddFiles works out the number of
 * tiles to a side and hands it to both layers. The main layer collects its objects in a Placer,
 * which groups them by tile and level and then yields the tile file, while the border fills its
 * tiles directly. Objects refer to their templates by position, so the header's list must keep the
 * order of the Template enumeration. TemplatePaths lists the models that both headers name.
 */
#include "mapgen/SampleWorldDecorations.h"

#include "base/text/Strings.h"
#include "map/data/MapCoreDef.h"
#include "mapgen/DecorationFileWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mapgen::SampleWorldDecorations {
namespace {

using namespace QEL::Map;
using base::Vector2;
using base::Vector3;

// Levels of detail in the main layer: 0 is the nearest and 2 the furthest. The border has two of
// its own.
constexpr int32_t kLevels = 3;

// Each value is an index into the header's templates in AddDecorations, so both lists change
// together. Each island and the raft has its far form right after the near one, which the choice
// of island model relies on.
enum Template : int32_t
{
    Palm,
    Rock,
    Reef,
    Lighthouse,
    SmallReef,
    LargeReef,
    SmallIsland,
    SmallIslandFar,
    MediumIsland,
    MediumIslandFar,
    LargeIsland,
    LargeIslandFar,
    Raft,
    RaftFar,
};

/// The island models by size, as the front layer's islands were named: radius, model name.
struct IslandKind
{
    // Sizes the island's and the reef's templates only; palms and rocks are placed by the radius
    // of the island itself.
    float radius;
    const char* name;
    Template reef;
};
// Indexed by an island's size, 0 to 2, in the same order as the island pairs of Template.
constexpr IslandKind kIslandKinds[] = {
    {60, "island_small", SmallReef},
    {85, "island_medium", Reef},
    {110, "island_large", LargeReef},
};
/// The reef's model is 260 m across.
constexpr float kReefModel = 260;
// Half the side of the raft's templates, which are thus 80 across.
constexpr float kRaftRadius = 40;

std::string Model(const std::string& name)
{
    return "Assets/Q7/Res/Map/Models/" + name + ".prefab";
}

// The bounds are a square centred on the object: a size of 6 starts at -3, -3 and runs 6 each way.
// The scale does not enter into them, so the size is the one after scaling.
PrefabInitInfo2 MakeTemplate(std::vector<std::string> paths, float size, float height, Vector3 scale = Vector3::One)
{
    return {std::move(paths),
            -size / 2,
            -size / 2,
            size,
            size,
            base::Quaternion::Identity,
            scale,
            height,
            true,
            DecorationObjectHidingFilterMask::None,
            -1,
            -1};
}

/// The reef model scaled to the shallows of one size of island.
PrefabInitInfo2 ReefTemplate(const IslandKind& kind)
{
    // The shallows reach past the shore on both sides, hence the doubling. A width of 325 would
    // scale the 260 model by 1.25; the height keeps its scale of 1.
    const float across = 2 * (kind.radius + kReefBeyondShore);
    const float scale = across / kReefModel;
    return MakeTemplate({Model("deco_reef")}, across, 0, Vector3(scale, 1, scale));
}

/// The objects of the world grouped by tile and level, before they become the file's tables.
class Placer
{
public:
    Placer(int32_t cols, float tile) : mCols(cols), mTile(tile), mLevels(static_cast<size_t>(cols * cols)) {}

    /// Its index in the table.
    int32_t Add(Vector2 at, int32_t viewID, Template prefab, TileObjectType type, int32_t level)
    {
        // An object on or past the world's edge goes to the nearest edge tile: with 4 columns of
        // 300, an x of 1200 gives 4 and is clamped to 3. Its stored position stays unclamped.
        const int32_t x = std::clamp(static_cast<int32_t>(at.x / mTile), 0, mCols - 1);
        const int32_t y = std::clamp(static_cast<int32_t>(at.y / mTile), 0, mCols - 1);
        // These arrays are parallel: one object has the same index in all of them, so each call
        // must push to every one. The y of the flat position is the world's z.
        file.objectX.push_back(at.x);
        file.objectZ.push_back(at.y);
        file.objectViewID.push_back(viewID);
        file.objectPrefabInitInfoIndex.push_back(prefab);
        file.objectType.push_back(type);
        auto& levels = mLevels[static_cast<size_t>(x + y * mCols)];
        // A tile gets its levels with its first object, and Finish takes a tile without levels as
        // empty. The level must lie from 0 to 2.
        levels.resize(kLevels);
        levels[static_cast<size_t>(level)].push_back(static_cast<int32_t>(file.objectX.size()) - 1);
        // The place counts within the tile's list for this level, unlike the returned index, which
        // runs over the whole table.
        mLast = {x + y * mCols, static_cast<int32_t>(levels[static_cast<size_t>(level)].size()) - 1};
        return static_cast<int32_t>(file.objectX.size()) - 1;
    }

    /// The tile and the place in it of the object added last.
    RemovableObjectRecord::Piece last() const { return mLast; }

    DecorationBigTileFile Finish()
    {
        // Starts at 1, so that a world without objects still gets a count above zero.
        size_t most = 1;
        for (size_t i = 0; i < mLevels.size(); ++i) {
            if (mLevels[i].empty()) {
                continue;
            }
            for (const std::vector<int32_t>& level : mLevels[i]) {
                most = std::max(most, level.size());
            }
            // Undoes the index made in Add: with 4 columns, tile 6 is column 2 of row 1.
            file.bigTiles.push_back({static_cast<int32_t>(i) % mCols, static_cast<int32_t>(i) / mCols, mLevels[i]});
        }
        file.version = 4;
        file.useOptimizedFormat = true;
        file.calculateObjectID = true;
        // The fullest list of any tile and level sets the room for all: at most 12 objects on 16
        // tiles makes 192 ids for a level.
        file.maxObjectCountInOneGrid = static_cast<int32_t>(most);
        // A level's ids lie above every tile's ids of the level below.
        file.gridObjectCountInLOD0 = static_cast<int32_t>(most * mLevels.size());
        // Moves the tables out, so special areas must be added before this call and the placer is
        // not to be used after it.
        return std::move(file);
    }

    // Open to the caller, which adds the special areas itself.
    DecorationBigTileFile file;

private:
    int32_t mCols = 0;
    float mTile = 0;
    std::vector<std::vector<std::vector<int32_t>>> mLevels;
    RemovableObjectRecord::Piece mLast;
};

void AddDecorations(const std::string& folder, const std::vector<DecorationIsland>& islands, Vector2 raft, int32_t cols,
                    float tile, std::map<std::string, base::Bytes>& files)
{
    Placer placer(cols, tile);
    // One view id stands for one thing shown: records at several levels share it while the model
    // stays the same, and a coarser model takes its own.
    int32_t viewID = 1;
    for (const DecorationIsland& island : islands) {
        // Palms and rocks around the shore; every third palm stays at the middle level.
        const int32_t around = std::max(10, static_cast<int32_t>(island.radius / 5));
        for (int32_t i = 0; i < around; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(around);
            // Even places lie further out than odd ones: an island of radius 60 has 12 places, in
            // turn 48 and 36 from its centre.
            const float reach = island.radius * (i % 2 == 0 ? 0.8f : 0.6f);
            const Vector2 at = island.centre + Vector2(std::cos(angle), std::sin(angle)) * reach;
            // Of 12 places, 3, 7 and 11 are rocks. Place 3 would also be due at the middle level,
            // but as a rock it is left out, so palms 0, 6 and 9 appear there.
            const Template kind = i % 4 == 3 ? Rock : Palm;
            const int32_t id = viewID++;
            placer.Add(at, id, kind,
                       kind == Palm ? TileObjectType::NoneScaleDecorationObject : TileObjectType::StaticObject, 0);
            if (kind == Palm && i % 3 == 0) {
                placer.Add(at, id, Palm, TileObjectType::NoneScaleDecorationObject, 1);
            }
        }
        // The island's shallows at every level, the island near and its coarser model further off; big objects,
        // which swap within the frame of a new level.
        const IslandKind& kind = kIslandKinds[std::clamp(island.size, 0, 2)];
        const int32_t reef = viewID++;
        const int32_t land = viewID++;
        const int32_t landFar = viewID++;
        // Steps over the pairs of Template: size 1 gives 6 + 2 = 8, the medium island, and the
        // next value is its far form.
        const auto near = static_cast<Template>(SmallIsland + 2 * std::clamp(island.size, 0, 2));
        for (int32_t level = 0; level < kLevels; ++level) {
            placer.Add(island.centre, reef, kind.reef, TileObjectType::BigObject, level);
            placer.Add(island.centre, level == 0 ? land : landFar, level == 0 ? near : Template(near + 1),
                       TileObjectType::BigObject, level);
        }
    }
    // The home raft, where the world begins.
    const int32_t raftNear = viewID++;
    const int32_t raftFar = viewID++;
    for (int32_t level = 0; level < kLevels; ++level) {
        placer.Add(raft, level == 0 ? raftNear : raftFar, level == 0 ? Raft : RaftFar, TileObjectType::BigObject,
                   level);
    }
    // The lighthouse beside the raft, on its special area, at every level.
    const Vector2 light = raft + Vector2(60, 30);
    const Vector3 centre(light.x, 0, light.y);
    const int32_t lightView = viewID++;
    // Gathers where the lighthouse lies at each level, so that the removable object's record can
    // point at all its pieces.
    RemovableObjectRecord removable{centre, {}};
    for (int32_t level = 0; level < kLevels; ++level) {
        placer.Add(light, lightView, Lighthouse, TileObjectType::SpecialArea, level);
        // Must follow its own Add directly, since last() tells only of the newest object.
        removable.lods.push_back({level, lightView, {placer.last()}});
    }
    // The area names the lighthouse by the view id that its objects carry at every level.
    placer.file.specialAreas.push_back({kLighthouseArea, 80, 80, SpecialAreaShape::Circle, centre, {lightView}});
    const DecorationBigTileFile tiles = placer.Finish();

    DecorationLayerHeader header;
    header.major = 1;
    header.minor = 7;
    // The first six, in the order of Template: the plain reef is the medium island's, and the
    // small and large ones come after the lighthouse, which alone has two models.
    header.templates = {MakeTemplate({Model("palm")}, 6, 0), MakeTemplate({Model("rock")}, 7, 0),
                        ReefTemplate(kIslandKinds[1]),       MakeTemplate({kLighthouse, kLighthouseLit}, 12, 0),
                        ReefTemplate(kIslandKinds[0]),       ReefTemplate(kIslandKinds[2])};
    // Adds templates 6 to 11, near before far for each size; the raft's two follow as 12 and 13.
    for (const IslandKind& kind : kIslandKinds) {
        for (const char* level : {"_lod0", "_lod1"}) {
            header.templates.push_back(MakeTemplate({Model(std::string(kind.name) + level)}, 2 * kind.radius, 0));
        }
    }
    for (const char* level : {"_lod0", "_lod1"}) {
        header.templates.push_back(MakeTemplate({Model(std::string("home_raft") + level)}, 2 * kRaftRadius, 0));
    }
    // One flag for each tile of the grid, including tiles without objects.
    header.dontUpdateTileBigObjectCulling.assign(static_cast<size_t>(cols * cols), false);
    files[MapCoreDef::GetMapBigTileDataPath(folder, "")] = DecorationFileWriter::BigTiles(tiles);
    files[MapCoreDef::GetGridModelLayerHeaderFilePath(folder, "")] = DecorationFileWriter::Header(header, true);
    files[MapCoreDef::GetRemovableObjectsFilePath(folder, "")] = DecorationFileWriter::RemovableObjects({removable});
}

void AddBorder(const std::string& folder, const std::vector<DecorationIsland>& islands, int32_t cols, float tile,
               std::map<std::string, base::Bytes>& files)
{
    BorderBigTileFile border;
    border.version = 4;
    // The main layer counts its view ids from 1, so the two ranges stay apart while it uses fewer
    // than 100000.
    int32_t viewID = 100000;
    for (int32_t y = 0; y < cols; ++y) {
        for (int32_t x = 0; x < cols; ++x) {
            // Only the outer ring of tiles goes on: 12 of 16 with 4 columns.
            if (x != 0 && y != 0 && x != cols - 1 && y != cols - 1) {
                continue;
            }
            // Three buoys along the world's edge near, the middle one further off too; none on an island.
            BorderBigTileFile::BigTile big{x, y, {{}, {}}};
            for (int32_t i = 0; i < 3; ++i) {
                // The middles of three equal parts of the side: 50, 150 and 250 on a tile of 300.
                const float along = tile * (static_cast<float>(i) + 0.5f) / 3;
                constexpr float kIn = 25;
                // The columns are tested first, so a corner tile has its buoys along its left or
                // right side only.
                const Vector2 at = x == 0          ? Vector2(kIn, along)
                                   : x == cols - 1 ? Vector2(tile - kIn, along)
                                   : y == 0        ? Vector2(along, kIn)
                                                   : Vector2(along, tile - kIn);
                // Islands are placed in the world and buoys within their tile, so the distance
                // needs the tile's corner added; the stored position stays local.
                const Vector2 world(static_cast<float>(x) * tile + at.x, static_cast<float>(y) * tile + at.y);
                const bool onLand = std::any_of(islands.begin(), islands.end(), [&](const DecorationIsland& island) {
                    return Vector2::Distance(world, island.centre) < island.radius + 20;
                });
                if (onLand) {
                    continue;
                }
                // The id is taken only here, after the test for land, so skipped buoys leave no
                // gaps.
                const BigTileChildPrefabData2 buoy{at.x, at.y, viewID++, 0, TileObjectType::StaticObject};
                big.objectsOfEachLOD[0].push_back(buoy);
                if (i == 1) {
                    big.objectsOfEachLOD[1].push_back(buoy);
                }
            }
            // A ring tile is written even when islands leave it without buoys.
            border.bigTiles.push_back(std::move(big));
        }
    }
    DecorationLayerHeader header;
    header.major = 1;
    header.minor = 7;
    header.templates = {MakeTemplate({Model("deco_buoy")}, 9, 0, Vector3(3, 3, 3))};
    header.dontUpdateTileBigObjectCulling.assign(static_cast<size_t>(cols * cols), false);
    files[MapCoreDef::GetMapBorderBigTileDataPath(folder, "")] = DecorationFileWriter::BorderBigTiles(border);
    files[MapCoreDef::GetDecorationBorderLayerHeaderFilePath(folder, "")] = DecorationFileWriter::Header(header, false);
}

} // namespace

std::vector<std::string> TemplatePaths()
{
    // Each model appears once, though three templates share the reef. A model added to either
    // header above needs its path here too.
    std::vector<std::string> paths = {Model("palm"), Model("rock"),  Model("deco_reef"),
                                      kLighthouse,   kLighthouseLit, Model("deco_buoy")};
    for (const char* name : {"island_small", "island_medium", "island_large", "home_raft"}) {
        for (const char* level : {"_lod0", "_lod1"}) {
            paths.push_back(Model(std::string(name) + level));
        }
    }
    return paths;
}

void AddFiles(const std::string& dataFolder, const std::vector<DecorationIsland>& islands, Vector2 raft, float size,
              float tile, std::map<std::string, base::Bytes>& files)
{
    // Rounds, since a quotient of floats may fall just below the whole number and truncation would
    // lose a row and a column. The world is square, so one count serves both ways.
    const auto cols = static_cast<int32_t>(std::lround(size / tile));
    AddDecorations(dataFolder, islands, raft, cols, tile, files);
    AddBorder(dataFolder, islands, cols, tile, files);
}

} // namespace mapgen::SampleWorldDecorations
