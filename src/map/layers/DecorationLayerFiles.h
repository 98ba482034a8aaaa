#pragma once

#include "base/bytes/Bytes.h"
#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/data/TileObjectType.h"
#include "map/layers/PrefabInitInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QEL::Map {

/// The outline of a special area; kept, tested by nothing.
enum class SpecialAreaShape : int32_t
{
    Rectangle = 0,
    Circle = 1,
};

/// A special area as the decoration big-tile file stores it: a place whose own object the game can hide and whose
/// objects it can give another material.
struct SpecialAreaRecord
{
    int32_t id = 0;
    float width = 0;
    float height = 0;
    SpecialAreaShape shape = SpecialAreaShape::Rectangle;
    Vector3 center;
    /// The view ids of the objects that belong to the area.
    std::vector<int32_t> viewIDs;
};

/// The decoration layer's objects and big tiles. Every object of the map stands once in the flat table; a big tile
/// holds, per detail level, indices into it.
struct DecorationBigTileFile
{
    struct BigTile
    {
        int32_t x = 0;
        int32_t y = 0;
        /// Level 0 first.
        std::vector<std::vector<int32_t>> objectIndicesOfEachLOD;
    };

    int32_t version = 0;
    /// False, or a version of 2 and lower, leaves everything below empty.
    bool useOptimizedFormat = false;
    int32_t gridObjectCountInLOD0 = 0;
    int32_t maxObjectCountInOneGrid = 0;
    bool calculateObjectID = false;
    std::vector<float> objectX;
    std::vector<float> objectZ;
    std::vector<int32_t> objectViewID;
    std::vector<int32_t> objectPrefabInitInfoIndex;
    std::vector<TileObjectType> objectType;
    std::vector<BigTile> bigTiles;
    std::vector<SpecialAreaRecord> specialAreas;

    bool HasTables() const { return version > 2 && useOptimizedFormat; }
};

/// The template header of the decoration layer and of its border.
struct DecorationLayerHeader
{
    int32_t major = 0;
    int32_t minor = 0;
    std::vector<PrefabInitInfo2> templates;
    /// Rows × columns, row 0 first; empty when the header has none (minor below 3).
    std::vector<bool> dontUpdateTileBigObjectCulling;
    /// Template index with its mask (decoration header, minor 5 and up).
    std::vector<std::pair<int32_t, DecorationObjectHidingFilterMask>> masks;
};

/// A removable object: the position by which the game removes and restores it, and its pieces at each level.
struct RemovableObjectRecord
{
    struct Piece
    {
        int32_t tileIndex = 0;
        /// The piece is the index-th object of the big tile at the entry's level.
        int32_t index = 0;
    };
    struct LOD
    {
        int32_t lodLevel = 0;
        int32_t viewID = 0;
        std::vector<Piece> pieces;
    };

    Vector3 position;
    /// In level order.
    std::vector<LOD> lods;
};

/// One object of a border big tile, placed relative to the tile's corner.
struct BigTileChildPrefabData2
{
    float x = 0;
    float z = 0;
    int32_t viewID = 0;
    int32_t prefabInitInfoIndex = -1;
    TileObjectType objectType = TileObjectType::NoneScaleDecorationObject;

    /// The template's height at the child's place.
    Vector3 GetPosition(const std::vector<PrefabInitInfo2>& table) const;
    Vector3 GetScale(const std::vector<PrefabInitInfo2>& table) const;
    Quaternion GetRotation(const std::vector<PrefabInitInfo2>& table) const;
    Rect GetLocalBoundsInPrefab(const std::vector<PrefabInitInfo2>& table, float offsetX, float offsetZ) const;
};

/// The border layer's big tiles, each with its objects in place.
struct BorderBigTileFile
{
    struct BigTile
    {
        int32_t x = 0;
        int32_t y = 0;
        std::vector<std::vector<BigTileChildPrefabData2>> objectsOfEachLOD;
    };

    int32_t version = 0;
    std::vector<BigTile> bigTiles;
};

/// The readers of the decoration layers' side files, all little-endian. Each throws `FormatError` for a file that
/// ends before its counts are met or holds a negative count; indices into tables are the caller's to check. Any
/// thread.
namespace DecorationLayerFiles {

DecorationBigTileFile ReadBigTiles(ByteSpan bytes);
/// `rows` × `cols` flags follow from minor 3 on; the masks only in the decoration layer's header.
DecorationLayerHeader ReadHeader(ByteSpan bytes, int32_t rows, int32_t cols, bool decorationHeader);
/// A later record of the same position replaces an earlier one; that is the caller's.
std::vector<RemovableObjectRecord> ReadRemovableObjects(ByteSpan bytes);
BorderBigTileFile ReadBorderBigTiles(ByteSpan bytes);

/// What in a decoration big-tile file names more than its tables hold (a template past the header's, an object past
/// the file's own table), or nothing when every index holds.
std::optional<std::string> FindDamage(const DecorationBigTileFile& file, size_t templateCount);
/// A removable object's piece in a tile beyond the grid's `tileCount`.
std::optional<std::string> FindDamage(const std::vector<RemovableObjectRecord>& records, size_t tileCount);
/// A border child that names a template past the header's.
std::optional<std::string> FindDamage(const BorderBigTileFile& file, size_t templateCount);

} // namespace DecorationLayerFiles

} // namespace QEL::Map
