/*
 * Scatters small sprites over the part of the map in view and takes them away again as the view
 * moves on. Init reads the sprite groups, the grid and the spawn keys. Update then compares the
 * new viewport with the last one, releases sub-cells that left and fills those that entered, with
 * places hashed from keys and cell coordinates. Sprite records, cell lists and scene objects are
 * pooled, and one shared material fades the sprites by camera height. Circles of shown NPCs keep
 * sprites out, and OnDestroy gives everything back.
 */
#include "map/layers/DetailSprites.h"

#include "base/bytes/ByteReader.h"
#include "base/math/Scalar.h"
#include "base/text/FormatError.h"
#include "core/log/D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/lod/KeepScaleUpdater.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/Readers.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

// GetNum divides by this, which is 2^22 - 1, to turn a hash into a fraction; a hash equal to it
// gives 1.
constexpr int32_t kHashRange = 4194303;

// Stands for having no last viewport. Its cells are negative and the grid starts at 0, so the next
// UpdateViewport finds nothing to remove and takes the whole view as new.
const Rect kFarAway(-10000, -10000, 0, 0);

/// A sprite's template, for its material, scale and size; none when the content lacks it, which shows once the
/// sprite is made.
Ref<Node> LoadTemplate(const std::string& path)
{
    return !path.empty() && MapModuleResourceMgr::Exists(path) ? MapModuleResourceMgr::LoadPrefab(path) : nullptr;
}

/// The first renderer of the object or its children, of the kind asked.
template <class T>
Ref<T> FirstRenderer(const Ref<Node>& node)
{
    return node ? node->GetComponentInChildren<T>(true) : nullptr;
}

} // namespace

DetailSprites::DetailSprites() : mLastUpdateViewport(kFarAway) {}

DetailSprites::~DetailSprites() = default;

void DetailSprites::Init(const std::string& spritePath, const std::string& spawnPointPath,
                         const Ptr<KeepScaleConfig>& scaleConfig, const Ref<Map>& map)
{
    // Sprites come first, because LoadSpawnPoints checks its count against the sub-cells read
    // here. If either load returns false, no object pool and no cell lists are made.
    if (!LoadSprites(spritePath)) {
        return;
    }
    if (!LoadSpawnPoints(spawnPointPath)) {
        return;
    }
    mMap = map;
    mObjectPool =
        std::make_unique<GameObjectPool>([this](const std::string& path) { return CreateSpriteGameObject(path); });
    mLastUpdateViewport = kFarAway;
    if (scaleConfig) {
        mScaleUpdater = std::make_unique<KeepScaleUpdater>(std::vector<Ptr<KeepScaleConfig>>{scaleConfig});
    }
    mSubGridObjects.clear();
    mSubGridObjects.resize(static_cast<size_t>(mRows) * static_cast<size_t>(mCols));
    // Sub-cells of one tile: 4 a side give 16. Tiles, and the places within each, are stored row
    // by row, which is how ListOf finds them.
    const auto places = static_cast<size_t>(mHorizontalGridCount) * static_cast<size_t>(mHorizontalGridCount);
    for (SubGridObjects& tile : mSubGridObjects) {
        tile.objs.resize(places);
    }
    // Must be done before the first sprite is made, since CreateSprite reads the radius filled in
    // here.
    InitSpriteData();
}

std::vector<std::vector<std::string>> DetailSprites::ReadSpriteGroups(ByteReader& reader)
{
    // Two numbers are read and dropped to bring the reader to the count.
    reader.ReadInt32();
    reader.ReadInt32();
    const int32_t count = reader.ReadInt32();
    // Each group is taken to need at least 4 bytes, so an impossible count is refused before
    // memory is reserved for it. With 40 bytes left, 10 groups pass and 11 throw.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / 4) {
        throw FormatError(Format("{0} sprite groups", count));
    }
    std::vector<std::vector<std::string>> groups(static_cast<size_t>(count));
    for (std::vector<std::string>& group : groups) {
        group = Utils::ReadStringArray(reader);
    }
    return groups;
}

bool DetailSprites::LoadSprites(const std::string& spritePath)
{
    const TextStream stream = MapModuleResourceMgr::LoadTextStream(spritePath, true);
    if (!stream) {
        return false;
    }
    try {
        // The order of the reads below is the file's layout; a field added, dropped or moved would
        // shift all that follow it.
        ByteReader reader(*stream);
        std::vector<std::vector<std::string>> groups = ReadSpriteGroups(reader);
        mSpriteGroups.assign(groups.size(), {});
        for (size_t i = 0; i < groups.size(); ++i) {
            mSpriteGroups[i].sprites = std::move(groups[i]);
        }
        mAlpha0Height = reader.ReadFloat();
        mAlpha1Height = reader.ReadFloat();
        mCrossfading = reader.ReadBool();
        mUpdateScale = reader.ReadBool();
        // Read for its length alone: the text is dropped, but the reader has to get past it.
        Utils::ReadString(reader);
        mRows = reader.ReadInt32();
        mCols = reader.ReadInt32();
        mTileSize = reader.ReadFloat();
        mGridSize = reader.ReadFloat();
        mSpriteCountPerGrid = reader.ReadInt32();
        // Whole sub-cells along a tile's side: a tile of 100 with a grid of 30 gives 3. A grid
        // size of 0 or less gives 0, which the check below refuses, and its negated form refuses
        // NaN as well.
        const float perTile = mGridSize > 0 ? std::floor(mTileSize / mGridSize) : 0;
        // The hash tables place no more than this; a larger grid would read past them.
        if (mRows < 0 || mCols < 0 || mRows > kMaxTiles || mCols > kMaxTiles || !(perTile >= 1) ||
            perTile > kMaxSubCells) {
            throw FormatError(
                Format("a sprite grid of {0} by {1} tiles of {2} sub-cells a side", mCols, mRows, perTile));
        }
        mHorizontalGridCount = static_cast<int32_t>(perTile);
        // Each factor is widened before the multiplication, so the product is not worked out in
        // 32-bit int.
        const size_t cells = static_cast<size_t>(mRows) * static_cast<size_t>(mCols) *
                             static_cast<size_t>(mHorizontalGridCount) * static_cast<size_t>(mHorizontalGridCount);
        const ByteSpan indices = reader.ReadSpan(cells);
        mSubgridSpriteGroupIndices.assign(indices.begin(), indices.end());
        // Checking each index once here means that the group lookups made per sub-cell and per
        // sprite later stay in range.
        for (const uint8_t group : mSubgridSpriteGroupIndices) {
            if (group >= mSpriteGroups.size()) {
                throw FormatError(Format("a sub-cell of sprite group {0} of {1}", group, mSpriteGroups.size()));
            }
        }
    } catch (const std::exception& error) {
        D::Error("the detail sprites {0} do not read: {1}", spritePath, error.what());
        // A file that fails halfway leaves no groups behind, though fields read before the failure
        // keep their new values.
        mSpriteGroups.clear();
        return false;
    }
    // The material comes from the first sprite of the first group that has one; empty groups are
    // passed over.
    for (const SpriteGroup& group : mSpriteGroups) {
        if (!group.sprites.empty()) {
            mFirstSpritePath = group.sprites.front();
            break;
        }
    }
    const Ref<Node> first = LoadTemplate(mFirstSpritePath);
    const Ref<SpriteRenderer> renderer = FirstRenderer<SpriteRenderer>(first);
    if (renderer && renderer->SharedMaterial()) {
        // A copy, because UpdateFading writes the alpha into it and the template's own material
        // must not change. Without one, sprites keep their own materials and do not fade.
        // OnDestroy discards the copy.
        mSpriteMaterial = renderer->SharedMaterial()->Copy();
    }
    return true;
}

bool DetailSprites::LoadSpawnPoints(const std::string& spawnPointPath)
{
    const TextStream stream = MapModuleResourceMgr::LoadTextStream(spawnPointPath, true);
    if (!stream) {
        // Sub-cells get their lists, but no sprite ever stands in them.
        return true;
    }
    try {
        ByteReader reader(*stream);
        reader.ReadInt32();
        reader.ReadInt32();
        const int32_t cells = reader.ReadInt32();
        // There is one offset per sub-cell, in the order of GetSubGridIndex, so any other count
        // would give cells the wrong keys.
        if (cells < 0 || static_cast<size_t>(cells) != mSubgridSpriteGroupIndices.size()) {
            throw FormatError(Format("{0} spawn points for {1} sub-cells", cells, mSubgridSpriteGroupIndices.size()));
        }
        std::vector<int32_t> offsets(reader.CheckCount(static_cast<size_t>(cells), 4));
        for (int32_t& offset : offsets) {
            offset = reader.ReadInt32();
        }
        const int32_t keyCount = reader.ReadInt32();
        if (keyCount < 0) {
            throw FormatError(Format("{0} key bytes", keyCount));
        }
        const ByteSpan keys = reader.ReadSpan(static_cast<size_t>(keyCount));
        // An offset points at a count byte that is followed by that many keys. Offset 10 with a
        // count of 3 uses bytes 10 to 13, so at least 14 are needed. A negative offset means a
        // sub-cell without keys. GenerateObjects reads the bytes without a check of its own and
        // relies on this one.
        for (const int32_t offset : offsets) {
            if (offset >= 0 && (static_cast<size_t>(offset) >= keys.size() ||
                                static_cast<size_t>(offset) + 1 + keys[static_cast<size_t>(offset)] > keys.size())) {
                throw FormatError(Format("a sub-cell's keys at {0} run past the {1} key bytes", offset, keys.size()));
            }
        }
        // Stored once all offsets have passed, so a bad file leaves neither list partly filled.
        mSubgridKeysStartOffset = std::move(offsets);
        mAllKeys.assign(keys.begin(), keys.end());
    } catch (const std::exception& error) {
        D::Error("the detail sprites' spawn points {0} do not read: {1}", spawnPointPath, error.what());
        mSpriteGroups.clear();
        mSpriteMaterial = nullptr;
        return false;
    }
    return true;
}

void DetailSprites::InitSpriteData()
{
    // The two lists run parallel to the sprites, and a sprite's type indexes all three. A template
    // that is absent still adds an entry, with scale 1 and radius 0, to keep them in step.
    for (SpriteGroup& group : mSpriteGroups) {
        group.spriteBaseScale.clear();
        group.spriteRadius.clear();
        for (const std::string& path : group.sprites) {
            const Ref<Node> prefab = LoadTemplate(path);
            group.spriteBaseScale.push_back(prefab ? prefab->LocalScale().x : 1);
            const Ref<Renderer> renderer = FirstRenderer<Renderer>(prefab);
            const Vector3 size = renderer ? renderer->WorldBounds().Size() : Vector3::Zero;
            // Half the longest side: bounds of 2 by 4 by 1 give a radius of 2.
            group.spriteRadius.push_back(0.5f * std::max({size.x, size.y, size.z}));
        }
    }
}

Ref<Node> DetailSprites::CreateSpriteGameObject(const std::string& prefabPath)
{
    const Ref<Node> object = MapModuleResourceMgr::LoadGameObject(prefabPath);
    if (const Ref<Renderer> renderer = FirstRenderer<Renderer>(object); renderer && mSpriteMaterial) {
        // Sprites of all groups get the same material object, so a single alpha write reaches them
        // together.
        renderer->SetSharedMaterial(mSpriteMaterial);
    }
    return object;
}

// ---- Per frame

float DetailSprites::CameraHeight() const
{
    return MapCameraMgr::currentCameraHeight();
}

void DetailSprites::Update()
{
    if (!initialized() || !mMap) {
        return;
    }
    // The viewport goes first, so that the height step below also covers sprites placed in this
    // frame.
    UpdateViewport(mMap->originalViewport);
    const float height = CameraHeight();
    // Catches a zoom that brings no new sub-cell into view, where UpdateViewport would not refresh
    // alpha and scale.
    if (!base::Approximately(height, mLastUpdateCameraHeight)) {
        UpdateFading();
        UpdateScale();
        mLastUpdateCameraHeight = height;
    }
}

void DetailSprites::GetGridRange(const Rect& viewport, int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const
{
    const auto cell = [this](float value) {
        // floor rather than a plain cast, so that -0.5 falls in cell -1 and not in 0. The clamp
        // comes before the cast because converting a double outside the int range is undefined.
        // Both ends are inclusive: with a grid of 10, a view from 25 to 47 covers cells 2 to 4.
        const double c = std::floor(static_cast<double>(value) / mGridSize);
        return static_cast<int32_t>(std::clamp(c, -1.0e9, 1.0e9));
    };
    minX = cell(viewport.XMin());
    minY = cell(viewport.YMin());
    maxX = cell(viewport.XMax());
    maxY = cell(viewport.YMax());
}

void DetailSprites::UpdateViewport(const Rect& newViewport)
{
    // Above this height no sprites are kept. Forgetting the viewport makes the next update at a
    // lower height fill the whole view again, even if the view has not moved.
    if (CameraHeight() > mAlpha0Height) {
        mLastUpdateViewport = kFarAway;
        ReleaseAllSprites();
        return;
    }
    if (newViewport == mLastUpdateViewport) {
        return;
    }
    int32_t oldMinX = 0;
    int32_t oldMinY = 0;
    int32_t oldMaxX = 0;
    int32_t oldMaxY = 0;
    int32_t newMinX = 0;
    int32_t newMinY = 0;
    int32_t newMaxX = 0;
    int32_t newMaxY = 0;
    GetGridRange(mLastUpdateViewport, oldMinX, oldMinY, oldMaxX, oldMaxY);
    GetGridRange(newViewport, newMinX, newMinY, newMaxX, newMaxY);
    const int32_t hgc = mHorizontalGridCount;
    const int32_t columns = mCols * hgc;
    const int32_t rows = mRows * hgc;
    const auto inOld = [&](int32_t gx, int32_t gy) {
        return gx >= oldMinX && gx <= oldMaxX && gy >= oldMinY && gy <= oldMaxY;
    };
    const auto inNew = [&](int32_t gx, int32_t gy) {
        return gx >= newMinX && gx <= newMaxX && gy >= newMinY && gy <= newMaxY;
    };
    // Only the part of each range inside the grid is walked, so a view far off costs nothing.
    for (int32_t gy = std::max(oldMinY, 0); gy <= std::min(oldMaxY, rows - 1); ++gy) {
        for (int32_t gx = std::max(oldMinX, 0); gx <= std::min(oldMaxX, columns - 1); ++gx) {
            if (!inNew(gx, gy)) {
                // With 4 sub-cells a side, column 10 is place 2 of tile 2. Cells that left are
                // emptied before new ones are filled, so their lists, records and objects can be
                // used again at once.
                RemoveObjects(gx / hgc, gy / hgc, gx % hgc, gy % hgc);
            }
        }
    }
    bool generated = false;
    for (int32_t gy = std::max(newMinY, 0); gy <= std::min(newMaxY, rows - 1); ++gy) {
        for (int32_t gx = std::max(newMinX, 0); gx <= std::min(newMaxX, columns - 1); ++gx) {
            if (!inOld(gx, gy)) {
                GenerateObjects(gx / hgc, gy / hgc, gx % hgc, gy % hgc, true);
                generated = true;
            }
        }
    }
    // Needed here as well, since Update does this just for a changed height, and a move at
    // constant height brings in sprites too.
    if (generated) {
        UpdateFading();
        UpdateScale();
    }
    mLastUpdateViewport = newViewport;
}

int32_t DetailSprites::GetSubGridIndex(int32_t x, int32_t y, int32_t sx, int32_t sy) const
{
    // Counts row by row over the whole grid, not tile by tile as ListOf does. With 3 tile columns
    // and 4 sub-cells a side, tile (1, 2) with place (2, 1) is column 6 of row 9, so 9 * 12 + 6 =
    // 114. The group indices and key offsets are stored in this order.
    const int32_t gx = x * mHorizontalGridCount + sx;
    const int32_t gy = y * mHorizontalGridCount + sy;
    return gy * (mCols * mHorizontalGridCount) + gx;
}

std::unique_ptr<DetailSprites::SpriteList>& DetailSprites::ListOf(int32_t gx, int32_t gy)
{
    // Splits a grid-wide cell into tile and place: with 3 tile columns and 4 sub-cells a side, (6,
    // 9) is tile 7, place 6. Nothing is range-checked, so callers must pass a cell inside the
    // grid. The slot itself is returned, so that they can fill or empty it.
    const int32_t hgc = mHorizontalGridCount;
    SubGridObjects& tile = mSubGridObjects[static_cast<size_t>(gy / hgc * mCols + gx / hgc)];
    return tile.objs[static_cast<size_t>(gy % hgc * hgc + gx % hgc)];
}

bool DetailSprites::IsGenerated(int32_t gx, int32_t gy) const
{
    const int32_t hgc = mHorizontalGridCount;
    if (!initialized() || gx < 0 || gy < 0 || gx >= mCols * hgc || gy >= mRows * hgc) {
        return false;
    }
    const SubGridObjects& tile = mSubGridObjects[static_cast<size_t>(gy / hgc * mCols + gx / hgc)];
    // A list counts as generated even when it holds no sprites, as in a sub-cell without keys.
    return tile.objs[static_cast<size_t>(gy % hgc * hgc + gx % hgc)] != nullptr;
}

void DetailSprites::GenerateObjects(int32_t x, int32_t y, int32_t sx, int32_t sy, bool createSprite)
{
    const int32_t hgc = mHorizontalGridCount;
    const int32_t gx = x * hgc + sx;
    const int32_t gy = y * hgc + sy;
    const auto cell = static_cast<size_t>(GetSubGridIndex(x, y, sx, sy));
    const SpriteGroup& group = mSpriteGroups.at(mSubgridSpriteGroupIndices.at(cell));
    const auto count = static_cast<int32_t>(group.sprites.size());
    std::unique_ptr<SpriteList>& list = ListOf(gx, gy);
    // A list may still be here, since ReleaseAllSprites empties lists but leaves them in their
    // slots; it is then filled again.
    if (!list) {
        if (mListPool.empty()) {
            list = std::make_unique<SpriteList>();
        } else {
            list = std::move(mListPool.back());
            mListPool.pop_back();
        }
    }
    // There are no offsets when the spawn point file was absent, and a group without sprites has
    // no type to choose. The sub-cell keeps its empty list in both cases.
    if (mSubgridKeysStartOffset.empty() || count == 0) {
        return;
    }
    const int32_t offset = mSubgridKeysStartOffset[cell];
    if (offset < 0) {
        return;
    }
    const uint8_t keys = mAllKeys[static_cast<size_t>(offset)];
    for (int32_t i = 0; i < keys; ++i) {
        const int32_t key = mAllKeys[static_cast<size_t>(offset + 1 + i)];
        // Each key gives three fractions: one picks the sprite, two place it. The remainder wraps
        // the neighbouring keys, so 255 goes on with 0 and 1. They depend on key and cell alone,
        // so a sub-cell that returns to view gets the same candidates. Note that sy is passed
        // before sx.
        const float a = GetNum(key, x, y, sy, sx);
        const float b = GetNum((key + 1) % 256, x, y, sy, sx);
        const float d = GetNum((key + 2) % 256, x, y, sy, sx);
        if (!createSprite) {
            continue;
        }
        const Vector2 at = GenerateGridObjectPosition(b, d, x, y, sx, sy);
        // Scaled by the last index and cut down: with 5 sprites, 0.5 gives type 2 and 1 gives type
        // 4, so a fraction from 0 to 1 stays inside the list.
        const auto type = static_cast<int32_t>(a * static_cast<float>(count - 1));
        if (SpriteObject* sprite = CreateSprite(at.x, at.y, type, gx, gy, mSubgridSpriteGroupIndices[cell])) {
            list->push_back(sprite);
        }
    }
}

void DetailSprites::RemoveObjects(int32_t x, int32_t y, int32_t sx, int32_t sy)
{
    const int32_t hgc = mHorizontalGridCount;
    std::unique_ptr<SpriteList>& list = ListOf(x * hgc + sx, y * hgc + sy);
    if (!list) {
        return;
    }
    // A copy, because ReleaseSprite erases the sprite from this same list while the loop runs.
    const SpriteList sprites = *list;
    for (auto sprite = sprites.rbegin(); sprite != sprites.rend(); ++sprite) {
        ReleaseSprite(*sprite);
    }
    // Emptied before it is pooled, since GenerateObjects takes a pooled list as it is.
    list->clear();
    mListPool.push_back(std::move(list));
    list = nullptr;
}

float DetailSprites::GetNum(int32_t curNum, int32_t k, int32_t l, int32_t i, int32_t j)
{
    // k and l are the tile's column and row, i and j the sub-cell's row and column. The factors
    // 32, 2048 and 65536 shift the table values by 5, 11 and 16 bits before they are added. The
    // mask chosen by curNum then makes keys differ within one cell. An index outside a table
    // throws.
    const int32_t v = blocksj.at(static_cast<size_t>(j)) + blocksi.at(static_cast<size_t>(i)) * 2048 +
                      blocksl.at(static_cast<size_t>(l)) * 65536 + blocksk.at(static_cast<size_t>(k)) * 32;
    const int32_t r = v ^ SEED ^ masks.at(static_cast<size_t>(curNum));
    return static_cast<float>(r) / static_cast<float>(kHashRange);
}

Vector2 DetailSprites::GenerateGridObjectPosition(float k2, float k3, int32_t x, int32_t y, int32_t sx,
                                                  int32_t sy) const
{
    // The fraction within the sub-cell plus the corners of tile and sub-cell: with a tile of 40
    // and a grid of 10, tile 2, place 3 and fraction 0.5 give 80 + 30 + 5 = 115.
    return {k2 * mGridSize + mTileSize * static_cast<float>(x) + mGridSize * static_cast<float>(sx),
            k3 * mGridSize + mTileSize * static_cast<float>(y) + mGridSize * static_cast<float>(sy)};
}

DetailSprites::SpriteObject* DetailSprites::CreateSprite(float x, float z, int32_t type, int32_t gx, int32_t gy,
                                                         int32_t groupIndex)
{
    const SpriteGroup& group = mSpriteGroups.at(static_cast<size_t>(groupIndex));
    const float radius = group.spriteRadius.at(static_cast<size_t>(type));
    // Tested before anything is taken from the pools, so a covered spot costs no record or object.
    // The caller gets null and lists nothing.
    if (IsIntersectedWithAnyDynamicObject(x, z, radius)) {
        return nullptr;
    }
    return RequireSprite(x, z, type, gx, gy, groupIndex, mMap ? mMap->GetTerrainHeightAtPos(x, z) : 0);
}

DetailSprites::SpriteObject* DetailSprites::RequireSprite(float x, float z, int32_t type, int32_t gx, int32_t gy,
                                                          int32_t groupIndex, float height)
{
    SpriteObject* sprite = nullptr;
    if (mSpritePool.empty()) {
        // mAllSprites owns the records. The pool, mSprites and the cell lists hold plain pointers
        // to them, so records must outlive those lists.
        mAllSprites.push_back(std::make_unique<SpriteObject>());
        sprite = mAllSprites.back().get();
    } else {
        sprite = mSpritePool.back();
        mSpritePool.pop_back();
    }
    const std::string& path = mSpriteGroups.at(static_cast<size_t>(groupIndex)).sprites.at(static_cast<size_t>(type));
    sprite->obj = mObjectPool->Require(path);
    // A record is kept even when no object came back, which is why the loops over sprites test obj
    // first.
    if (sprite->obj) {
        if (mMap && mMap->root()) {
            sprite->obj->SetParent(mMap->root(), true);
        }
        sprite->obj->SetPosition({x, height, z});
    }
    // ReleaseSprite needs these four to find the object's path and the cell list again.
    sprite->type = type;
    sprite->groupIndex = groupIndex;
    sprite->gx = gx;
    sprite->gy = gy;
    mSprites.push_back(sprite);
    return sprite;
}

void DetailSprites::ReleaseSprite(SpriteObject* sprite)
{
    const std::string& path =
        mSpriteGroups.at(static_cast<size_t>(sprite->groupIndex)).sprites.at(static_cast<size_t>(sprite->type));
    mObjectPool->Release(path, sprite->obj, mMap);
    sprite->obj = nullptr;
    // The cell is looked up before it is set to -1 below, because ListOf does not check its range.
    // For the same reason a sprite must not be released twice.
    if (std::unique_ptr<SpriteList>& list = ListOf(sprite->gx, sprite->gy)) {
        std::erase(*list, sprite);
    }
    std::erase(mSprites, sprite);
    sprite->gx = -1;
    sprite->gy = -1;
    mSpritePool.push_back(sprite);
}

void DetailSprites::ReleaseAllSprites()
{
    // A copy again, as ReleaseSprite erases from mSprites. Going from the back, each erase has no
    // later entries to shift.
    const std::vector<SpriteObject*> sprites = mSprites;
    for (auto sprite = sprites.rbegin(); sprite != sprites.rend(); ++sprite) {
        ReleaseSprite(*sprite);
    }
}

float DetailSprites::GetAlpha() const
{
    // Falls in a straight line from 1 at mAlpha1Height to 0 at mAlpha0Height, and is held at those
    // ends. With heights 20 and 60, a camera at 30 gives 0.75 and one at 70 gives 0. This takes
    // mAlpha0Height to be the greater.
    const float t = (CameraHeight() - mAlpha1Height) / (mAlpha0Height - mAlpha1Height);
    return t < 0 ? 1 : 1 - std::min(t, 1.0f);
}

void DetailSprites::UpdateFading()
{
    if (mCrossfading && mSpriteMaterial) {
        mSpriteMaterial->SetFloat("_SpriteAlpha", GetAlpha());
    }
}

void DetailSprites::UpdateScale()
{
    if (!mUpdateScale || !mScaleUpdater) {
        return;
    }
    const float factor = mScaleUpdater->UpdateObjectScaleAtHeight();
    // A factor of 0 leaves the sprites and the stored factor as they are, rather than shrinking
    // them to nothing.
    if (factor == 0) {
        return;
    }
    mScaleFactorAtCameraHeight = factor;
    for (SpriteObject* sprite : mSprites) {
        if (sprite->obj) {
            // The template's own scale is kept as the base: 1.5 at a factor of 2 gives 3. Its x
            // value serves all three axes.
            const float s = factor * mSpriteGroups.at(static_cast<size_t>(sprite->groupIndex))
                                         .spriteBaseScale.at(static_cast<size_t>(sprite->type));
            sprite->obj->SetLocalScale({s, s, s});
        }
    }
}

// ---- NPCs

void DetailSprites::OnShowNPC(int64_t npcID, float x, float z, float radius)
{
    if (!initialized()) {
        return;
    }
    const DynamicObject npc{npcID, x, z, radius};
    // Recorded first and kept, so that sub-cells generated later also leave this circle free.
    mObjects.push_back(npc);
    // A copy, since releasing a sprite takes it out of mSprites.
    const std::vector<SpriteObject*> sprites = mSprites;
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        SpriteObject* sprite = *it;
        if (!sprite->obj) {
            continue;
        }
        const Vector3 at = sprite->obj->Position();
        const float r = mSpriteGroups.at(static_cast<size_t>(sprite->groupIndex))
                            .spriteRadius.at(static_cast<size_t>(sprite->type));
        if (npc.IntersectWithCircle(at.x, at.z, r)) {
            ReleaseSprite(sprite);
        }
    }
}

void DetailSprites::OnHideNPC(int64_t npcID)
{
    if (!initialized()) {
        return;
    }
    const int32_t index = GetNPCIndex(npcID);
    if (index >= 0) {
        // Sprites that the NPC displaced are not put back here; they return when their sub-cell is
        // next generated. One entry goes per call, so an id shown twice has to be hidden twice.
        mObjects.erase(mObjects.begin() + index);
    }
}

int32_t DetailSprites::GetNPCIndex(int64_t npcID) const
{
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects[i].id == npcID) {
            return static_cast<int32_t>(i);
        }
    }
    // An unknown id gives -1, which OnHideNPC takes as nothing to remove.
    return -1;
}

bool DetailSprites::IsIntersectedWithAnyDynamicObject(float spriteX, float spriteZ, float radius) const
{
    return std::any_of(mObjects.begin(), mObjects.end(),
                       [&](const DynamicObject& npc) { return npc.IntersectWithCircle(spriteX, spriteZ, radius); });
}

void DetailSprites::OnDestroy()
{
    // There is no pool if Init stopped early, and then no sprites to give back. Otherwise they are
    // released first, while their records and cell lists still exist, and the pool is cleared
    // after it has all the objects.
    if (mObjectPool) {
        ReleaseAllSprites();
        mObjectPool->Clear();
    }
    mSpritePool.clear();
    mAllSprites.clear();
    mListPool.clear();
    mSubGridObjects.clear();
    // The copy made in LoadSprites belongs to this object. It goes after the pool has been cleared
    // of the sprites that wear it.
    if (mSpriteMaterial) {
        mSpriteMaterial->Discard();
        mSpriteMaterial = nullptr;
    }
    mSprites.clear();
}

} // namespace QEL::Map
