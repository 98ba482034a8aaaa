/*
 * Parses the decoration and border side files from bytes into plain records, and checks their
 * table indices in a separate step. Each reader walks its file once from front to back, so fields
 * that are not kept are still read to reach the next ones. The version or minor number decides
 * which fields are present and how wide they are. Counts taken from the file pass through `Count`
 * before a vector is sized by them. The readers keep indices as they stand; `FindDamage` compares
 * them with the table sizes once those are known.
 */
#include "map/layers/DecorationLayerFiles.h"

#include "base/bytes/ByteReader.h"
#include "base/text/Format.h"
#include "base/text/FormatError.h"
#include "map/utils/Readers.h"

#include <string>

namespace QEL::Map {

Vector3 BigTileChildPrefabData2::GetPosition(const std::vector<PrefabInitInfo2>& table) const
{
    // `at` throws `std::out_of_range` for an index outside the table. The default index of -1
    // becomes a huge `size_t` in the cast and throws as well.
    return {x, table.at(static_cast<size_t>(prefabInitInfoIndex)).y, z};
}

Vector3 BigTileChildPrefabData2::GetScale(const std::vector<PrefabInitInfo2>& table) const
{
    return table.at(static_cast<size_t>(prefabInitInfoIndex)).scale;
}

Quaternion BigTileChildPrefabData2::GetRotation(const std::vector<PrefabInitInfo2>& table) const
{
    return table.at(static_cast<size_t>(prefabInitInfoIndex)).rotation;
}

Rect BigTileChildPrefabData2::GetLocalBoundsInPrefab(const std::vector<PrefabInitInfo2>& table, float offsetX,
                                                     float offsetZ) const
{
    const PrefabInitInfo2& info = table.at(static_cast<size_t>(prefabInitInfoIndex));
    // The template's bounds are relative to the object's own position, so they are moved by it and
    // then taken relative to the offset: x = 10, a minimum of -2 and an offset of 4 give 4.
    // Rotation and scale are not applied here.
    return {x + info.boundsMinX - offsetX, z + info.boundsMinZ - offsetZ, info.boundsWidth, info.boundsHeight};
}

namespace DecorationLayerFiles {
namespace {

/// The count of what follows, each element at least `elementSize` bytes.
size_t Count(ByteReader& reader, size_t elementSize)
{
    const int32_t count = reader.ReadInt32();
    // The sign is tested first, because a negative count would turn huge in the cast. Dividing the
    // remaining bytes avoids the overflow that multiplying the count could cause: with 40 bytes
    // left and 12 per element, 3 passes and 4 throws. As the size is a minimum, longer elements
    // can still run out of bytes later.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / elementSize) {
        throw FormatError("a count of " + std::to_string(count) + " does not fit in the " +
                          std::to_string(reader.Remaining()) + " bytes left");
    }
    return static_cast<size_t>(count);
}

std::vector<int32_t> Ints(ByteReader& reader)
{
    std::vector<int32_t> values(Count(reader, 4));
    for (int32_t& value : values) {
        value = reader.ReadInt32();
    }
    return values;
}

PrefabInitInfo2 ReadTemplate(ByteReader& reader, int32_t minor)
{
    std::vector<std::string> paths;
    // From minor 4 on a template has a counted list of paths, which may be empty; before that it
    // has exactly one path without a count.
    if (minor >= 4) {
        paths.resize(Count(reader, 4));
        for (std::string& path : paths) {
            path = Utils::ReadString(reader);
        }
    } else {
        paths.push_back(Utils::ReadString(reader));
    }
    const float boundsMinX = reader.ReadFloat();
    const float boundsMinZ = reader.ReadFloat();
    const float boundsWidth = reader.ReadFloat();
    const float boundsHeight = reader.ReadFloat();
    const Quaternion rotation = Utils::ReadQuaternion(reader);
    const Vector3 scale = Utils::ReadVector3(reader);
    const float y = reader.ReadFloat();
    // Headers too old to hold a group index get -1 and consume no bytes for it, which keeps the
    // next template aligned.
    const int32_t meshGroupIndex = minor >= 6 ? reader.ReadInt32() : -1;
    const int32_t meshShadowGroupIndex = minor >= 7 ? reader.ReadInt32() : -1;
    return {std::move(paths),
            boundsMinX,
            boundsMinZ,
            boundsWidth,
            boundsHeight,
            rotation,
            scale,
            y,
            true,
            DecorationObjectHidingFilterMask::None,
            meshGroupIndex,
            meshShadowGroupIndex};
}

} // namespace

DecorationBigTileFile ReadBigTiles(ByteSpan bytes)
{
    ByteReader reader(bytes);
    DecorationBigTileFile file;
    // The first integer is dropped, but it has to be read because the version follows it.
    reader.ReadInt32();
    file.version = reader.ReadInt32();
    // Returning here leaves the tables empty and `HasTables` false, so a caller can tell this from
    // a file that has tables but no objects.
    if (file.version <= 2) {
        return file;
    }
    file.useOptimizedFormat = reader.ReadBool();
    if (!file.useOptimizedFormat) {
        return file;
    }
    file.gridObjectCountInLOD0 = reader.ReadInt32();
    file.maxObjectCountInOneGrid = reader.ReadInt32();
    file.calculateObjectID = reader.ReadBool();
    const bool wideIndex = file.version >= 4;
    // Two floats, the view id, the template index and a type byte make 17 bytes, or 15 when the
    // index takes two bytes.
    const size_t objects = Count(reader, wideIndex ? 17 : 15);
    // The five vectors run in parallel: entry i of each belongs to object i, so they must keep the
    // same length and order.
    file.objectX.resize(objects);
    file.objectZ.resize(objects);
    file.objectViewID.resize(objects);
    file.objectPrefabInitInfoIndex.resize(objects);
    file.objectType.resize(objects);
    for (size_t i = 0; i < objects; ++i) {
        file.objectX[i] = reader.ReadFloat();
        file.objectZ[i] = reader.ReadFloat();
        file.objectViewID[i] = reader.ReadInt32();
        file.objectPrefabInitInfoIndex[i] = wideIndex ? reader.ReadInt32() : reader.ReadUInt16();
        file.objectType[i] = static_cast<TileObjectType>(reader.ReadByte());
    }
    // A tile takes at least its two coordinates and its level count, 12 bytes; each level below
    // takes at least its own count of 4.
    file.bigTiles.resize(Count(reader, 12));
    for (DecorationBigTileFile::BigTile& tile : file.bigTiles) {
        tile.x = reader.ReadInt32();
        tile.y = reader.ReadInt32();
        tile.objectIndicesOfEachLOD.resize(Count(reader, 4));
        for (std::vector<int32_t>& indices : tile.objectIndicesOfEachLOD) {
            indices = Ints(reader);
        }
    }
    // The minimum of 32 bytes is the id, width, height and shape (16), the center (12) and the
    // count of view ids (4).
    file.specialAreas.resize(Count(reader, 32));
    for (SpecialAreaRecord& area : file.specialAreas) {
        area.id = reader.ReadInt32();
        area.width = reader.ReadFloat();
        area.height = reader.ReadFloat();
        area.shape = static_cast<SpecialAreaShape>(reader.ReadInt32());
        area.center = Utils::ReadVector3(reader);
        area.viewIDs = Ints(reader);
    }
    return file;
}

DecorationLayerHeader ReadHeader(ByteSpan bytes, int32_t rows, int32_t cols, bool decorationHeader)
{
    ByteReader reader(bytes);
    DecorationLayerHeader header;
    header.major = reader.ReadInt32();
    header.minor = reader.ReadInt32();
    // A template takes at least a text's count, its bounds, rotation, scale and height.
    header.templates.resize(Count(reader, 52));
    for (PrefabInitInfo2& info : header.templates) {
        info = ReadTemplate(reader, header.minor);
    }
    if (header.minor >= 2) {
        // The qualities form a block of their own after the last template, one per template in the
        // same order, hence a second pass instead of a read inside `ReadTemplate`.
        for (PrefabInitInfo2& info : header.templates) {
            info.maxVisibleQuality = reader.ReadInt16();
        }
    }
    if (header.minor >= 3) {
        // This count comes from the caller's grid and not from the file, so wrong dimensions would
        // shift whatever is read after the flags. A side of zero or less means no flags. Widening
        // before the product matters: 50000 × 50000 does not fit in 32 bits.
        const size_t cells = rows > 0 && cols > 0 ? static_cast<size_t>(rows) * static_cast<size_t>(cols) : 0;
        // The reader is given the count before the vector is sized, as `Count` does for counts
        // stored in the file.
        reader.CheckCount(cells);
        header.dontUpdateTileBigObjectCulling.resize(cells);
        for (size_t i = 0; i < cells; ++i) {
            header.dontUpdateTileBigObjectCulling[i] = reader.ReadBool();
        }
    }
    // For a border header the masks are not read whatever its minor number is, and the list stays
    // empty.
    if (decorationHeader && header.minor >= 5) {
        header.masks.resize(Count(reader, 8));
        for (auto& [index, mask] : header.masks) {
            index = reader.ReadInt32();
            mask = static_cast<DecorationObjectHidingFilterMask>(reader.ReadInt32());
        }
    }
    return header;
}

std::vector<RemovableObjectRecord> ReadRemovableObjects(ByteSpan bytes)
{
    ByteReader reader(bytes);
    Utils::ReadVersion(reader);
    // The list's values are dropped, but its count decides where the records begin, so it has to
    // be read through.
    Ints(reader);
    // A record takes at least its position (12 bytes) and its level count (4); a level takes its
    // two numbers and a piece count (12), and a piece exactly 8.
    std::vector<RemovableObjectRecord> records(Count(reader, 16));
    for (RemovableObjectRecord& record : records) {
        record.position = Utils::ReadVector3(reader);
        record.lods.resize(Count(reader, 12));
        for (RemovableObjectRecord::LOD& lod : record.lods) {
            lod.lodLevel = reader.ReadInt32();
            lod.viewID = reader.ReadInt32();
            lod.pieces.resize(Count(reader, 8));
            for (RemovableObjectRecord::Piece& piece : lod.pieces) {
                piece.tileIndex = reader.ReadInt32();
                piece.index = reader.ReadInt32();
            }
        }
    }
    return records;
}

BorderBigTileFile ReadBorderBigTiles(ByteSpan bytes)
{
    ByteReader reader(bytes);
    BorderBigTileFile file;
    reader.ReadInt32();
    file.version = reader.ReadInt32();
    // Newer versions put a flag, two integers and another flag before the tiles, as in
    // `ReadBigTiles`. They are skipped, and unlike there, older versions go on to their tiles.
    if (file.version > 2) {
        reader.ReadBool();
        reader.ReadInt32();
        reader.ReadInt32();
        reader.ReadBool();
    }
    const bool wideIndex = file.version >= 4;
    file.bigTiles.resize(Count(reader, 12));
    for (BorderBigTileFile::BigTile& tile : file.bigTiles) {
        tile.x = reader.ReadInt32();
        tile.y = reader.ReadInt32();
        tile.objectsOfEachLOD.resize(Count(reader, 4));
        for (std::vector<BigTileChildPrefabData2>& children : tile.objectsOfEachLOD) {
            // A child is as long as an object of the flat table, 17 or 15 bytes, but its view id
            // comes last instead of before the template index.
            children.resize(Count(reader, wideIndex ? 17 : 15));
            for (BigTileChildPrefabData2& child : children) {
                child.x = reader.ReadFloat();
                child.z = reader.ReadFloat();
                child.prefabInitInfoIndex = wideIndex ? reader.ReadInt32() : reader.ReadInt16();
                child.objectType = static_cast<TileObjectType>(reader.ReadByte());
                child.viewID = reader.ReadInt32();
            }
        }
    }
    return file;
}

// Reports the first bad index and stops. With 3 templates, indices 0 to 2 pass and 3 or a negative
// one is reported. A file without tables gives nothing, since there is nothing to loop over.
std::optional<std::string> FindDamage(const DecorationBigTileFile& file, size_t templateCount)
{
    const size_t objects = file.objectX.size();
    for (size_t i = 0; i < objects; ++i) {
        const int32_t index = file.objectPrefabInitInfoIndex[i];
        if (index < 0 || static_cast<size_t>(index) >= templateCount) {
            return Format("object {0} names template {1} of {2}", i, index, templateCount);
        }
    }
    for (const DecorationBigTileFile::BigTile& tile : file.bigTiles) {
        for (const std::vector<int32_t>& indices : tile.objectIndicesOfEachLOD) {
            for (const int32_t index : indices) {
                if (index < 0 || static_cast<size_t>(index) >= objects) {
                    return Format("tile {0}_{1} names object {2} of {3}", tile.x, tile.y, index, objects);
                }
            }
        }
    }
    return std::nullopt;
}

// Compares just the tile index with the grid. Whether a piece's `index` exists in that tile
// depends on the big-tile file, which is not passed in.
std::optional<std::string> FindDamage(const std::vector<RemovableObjectRecord>& records, size_t tileCount)
{
    for (const RemovableObjectRecord& record : records) {
        for (const RemovableObjectRecord::LOD& lod : record.lods) {
            for (const RemovableObjectRecord::Piece& piece : lod.pieces) {
                if (piece.tileIndex < 0 || static_cast<size_t>(piece.tileIndex) >= tileCount) {
                    return Format("a piece stands in tile {0} of {1}", piece.tileIndex, tileCount);
                }
            }
        }
    }
    return std::nullopt;
}

// Border children name their templates directly, so one pass over the tiles is enough. When
// nothing is found, the lookups of `BigTileChildPrefabData2` stay in range for a table of
// `templateCount` entries.
std::optional<std::string> FindDamage(const BorderBigTileFile& file, size_t templateCount)
{
    for (const BorderBigTileFile::BigTile& tile : file.bigTiles) {
        for (const std::vector<BigTileChildPrefabData2>& children : tile.objectsOfEachLOD) {
            for (const BigTileChildPrefabData2& child : children) {
                if (child.prefabInitInfoIndex < 0 || static_cast<size_t>(child.prefabInitInfoIndex) >= templateCount) {
                    return Format("tile {0}_{1} names template {2} of {3}", tile.x, tile.y, child.prefabInitInfoIndex,
                                  templateCount);
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace DecorationLayerFiles
} // namespace QEL::Map
