/*
 * Turns the bytes of a front tile file into a `FrontTileContents`, through one reader for the
 * newer form and one for the older. Both read strictly forward and begin with the templates, since
 * the objects that follow are checked against that table. Tile records come next and then the
 * grid, whose tiles name records by index. Sizes are checked against the bytes left before memory
 * is set aside for them, and a failed check throws out of the whole read.
 */
#include "map/layers/FrontTileFile.h"

#include "base/text/Format.h"
#include "base/text/FormatError.h"
#include "map/utils/Readers.h"

namespace QEL::Map {
namespace {

/// A count of elements of at least `elementSize` bytes each, checked against the bytes left.
size_t ReadCount(ByteReader& reader, size_t elementSize)
{
    const int32_t count = reader.ReadInt32();
    if (count < 0) {
        // The reader already stands behind the four bytes of the count, so 4 is taken off to name
        // where the count begins.
        throw FormatError(Format("a negative count of {0} at byte {1}", count, reader.Position() - 4));
    }
    // The cast relies on the sign test above: -1 would otherwise become a huge unsigned count.
    // With 100 bytes left, a count of 3 at 48 bytes each needs 144 and is refused before any table
    // grows.
    return reader.CheckCount(static_cast<size_t>(count), elementSize);
}

/// The fields that both forms share, in the order of the file.
PrefabInitInfo1 ReadTemplateBase(ByteReader& reader)
{
    PrefabInitInfo1 info;
    info.prefabPath = Utils::ReadString(reader);
    info.boundsMinX = reader.ReadFloat();
    info.boundsMinZ = reader.ReadFloat();
    info.boundsWidth = reader.ReadFloat();
    info.boundsHeight = reader.ReadFloat();
    info.rotation = Utils::ReadQuaternion(reader);
    info.scale = Utils::ReadVector3(reader);
    info.y = reader.ReadFloat();
    return info;
}

// Needs `prefabInfos` to be complete, so it can run only after the template loop. With 3
// templates, index 2 passes and 3 throws.
void CheckTemplate(size_t index, const FrontTileContents& contents)
{
    if (index >= contents.prefabInfos.size()) {
        throw FormatError(Format("a front tile object names template {0} of {1}", index, contents.prefabInfos.size()));
    }
}

TileObjectType ReadType(ByteReader& reader)
{
    return static_cast<TileObjectType>(reader.ReadByte());
}

/// The grid's record index of one tile, -1 and below for none.
template <class Record>
void PlaceRecord(int32_t recordIndex, size_t tile, const std::vector<Ptr<Record>>& records,
                 std::vector<Ptr<Record>>& tiles)
{
    // A negative index marks an empty tile, whose slot keeps the null that the caller assigned
    // beforehand.
    if (recordIndex < 0) {
        return;
    }
    if (static_cast<size_t>(recordIndex) >= records.size()) {
        throw FormatError(Format("tile {0} names tile record {1} of {2}", tile, recordIndex, records.size()));
    }
    // The pointer is shared, not the record copied: two tiles that name record 7 hold the same
    // object, so a change through one shows in the other.
    tiles[tile] = records[static_cast<size_t>(recordIndex)];
}

// Objects lie in one flat table here, and the records refer to them by index. The version decides
// which optional fields are present, and a test against the wrong number would shift everything
// read after it.
void ReadNewForm(ByteReader& reader, size_t tiles, FrontTileContents& contents)
{
    contents.version = reader.ReadInt32();
    // 48 is the older form's 46 plus the two bytes of `maxVisibleQuality`. The group indices stay
    // out of this minimum because versions below 4 lack them.
    const size_t templates = ReadCount(reader, 48);
    contents.prefabInfos.reserve(templates);
    for (size_t i = 0; i < templates; ++i) {
        PrefabInitInfo1 info = ReadTemplateBase(reader);
        info.maxVisibleQuality = reader.ReadInt16();
        if (contents.version >= 4) {
            info.meshGroupIndex = reader.ReadInt32();
        }
        if (contents.version >= 5) {
            info.shadowGroupIndex = reader.ReadInt32();
        }
        contents.prefabInfos.push_back(std::move(info));
    }

    // 11 bytes are two floats, a 16-bit template index and a type byte.
    const size_t objects = ReadCount(reader, 11);
    contents.allObjectsX.resize(objects);
    contents.allObjectsZ.resize(objects);
    contents.allObjectsPrefabInfoIndex.resize(objects);
    contents.allObjectsType.resize(objects);
    for (size_t i = 0; i < objects; ++i) {
        contents.allObjectsX[i] = reader.ReadFloat();
        contents.allObjectsZ[i] = reader.ReadFloat();
        contents.allObjectsPrefabInfoIndex[i] = reader.ReadUInt16();
        CheckTemplate(contents.allObjectsPrefabInfoIndex[i], contents);
        contents.allObjectsType[i] = ReadType(reader);
    }

    // The least a record can take is its id and its LOD count, four bytes each.
    std::vector<Ptr<OptimizedTileData2>> records(ReadCount(reader, 8));
    for (Ptr<OptimizedTileData2>& record : records) {
        record = New<OptimizedTileData2>();
        record->id = reader.ReadInt32();
        record->objectsOfEachLOD.resize(ReadCount(reader, 8));
        for (OptimizedTileData2::LOD& lod : record->objectsOfEachLOD) {
            lod.originalPrefabPath = Utils::ReadString(reader);
            lod.childPrefabIndices.resize(ReadCount(reader, 4));
            for (int32_t& index : lod.childPrefabIndices) {
                index = reader.ReadInt32();
                // Both ends are tested since the stored index is signed; later lookups in the flat
                // arrays can then use it directly.
                if (index < 0 || static_cast<size_t>(index) >= objects) {
                    throw FormatError(Format("a front tile record names object {0} of {1}", index, objects));
                }
            }
        }
        // Kept apart from the grid, so a record that no tile names is still listed, and one that
        // several tiles share is listed once.
        contents.records.push_back(record);
    }

    // The tile count comes from the caller and not from the file, so it is checked here, before
    // the two tables are sized by it. Each tile takes a record index and a flag, 4 + 1 bytes.
    reader.CheckCount(tiles, 5);
    contents.bigTilesV2.assign(tiles, nullptr);
    contents.dontUpdateTileBigObjectCulling.assign(tiles, false);
    for (size_t tile = 0; tile < tiles; ++tile) {
        PlaceRecord(reader.ReadInt32(), tile, records, contents.bigTilesV2);
        contents.dontUpdateTileBigObjectCulling[tile] = reader.ReadBool();
    }
    contents.maxObjectCountInLOD0 = reader.ReadInt32();
    contents.maxObjectCountInOneTile = reader.ReadInt32();

    if (contents.version >= 2) {
        const size_t masks = ReadCount(reader, 8);
        for (size_t i = 0; i < masks; ++i) {
            const int32_t prefab = reader.ReadInt32();
            // When a key occurs twice, the later mask replaces the earlier one.
            contents.prefabInfoIndexToObjectTypeMask[prefab] =
                static_cast<DecorationObjectHidingFilterMask>(reader.ReadInt32());
        }
    }
    if (contents.version >= 3) {
        const size_t shapes = ReadCount(reader, 8);
        for (size_t i = 0; i < shapes; ++i) {
            const int32_t key = reader.ReadInt32();
            std::vector<FrontTileShapeObject>& list = contents.shapes[key];
            // A repeated key reuses its list: it is resized to the later count and its entries are
            // overwritten, not appended to.
            list.resize(ReadCount(reader, 12));
            for (FrontTileShapeObject& object : list) {
                object.lod = reader.ReadInt32();
                object.tileIndex = reader.ReadInt32();
                object.localIndex = reader.ReadInt32();
            }
        }
    }
}

// Children are stored inside each record's LOD instead of in a flat table. Fields added by later
// versions follow the grid as whole columns, so the version numbers mean something different from
// those of the newer form: 2 brings qualities here, but masks there.
void ReadOldForm(ByteReader& reader, size_t tiles, FrontTileContents& contents)
{
    contents.version = reader.ReadInt32();
    const size_t templates = ReadCount(reader, 46);
    contents.prefabInfos.reserve(templates);
    for (size_t i = 0; i < templates; ++i) {
        contents.prefabInfos.push_back(ReadTemplateBase(reader));
    }

    std::vector<Ptr<OptimizedTileData>> records(ReadCount(reader, 8));
    for (Ptr<OptimizedTileData>& record : records) {
        record = New<OptimizedTileData>();
        record->id = reader.ReadInt32();
        record->objectsOfEachLOD.resize(ReadCount(reader, 8));
        for (OptimizedTileData::LOD& lod : record->objectsOfEachLOD) {
            lod.originalPrefabPath = Utils::ReadString(reader);
            lod.childPrefabs.resize(ReadCount(reader, 11));
            for (ChildPrefabTransform2& child : lod.childPrefabs) {
                child.posX = reader.ReadFloat();
                child.posZ = reader.ReadFloat();
                child.prefabInfoIndex = reader.ReadUInt16();
                CheckTemplate(child.prefabInfoIndex, contents);
                child.type = ReadType(reader);
            }
        }
        contents.records.push_back(record);
    }

    reader.CheckCount(tiles, 4);
    contents.bigTilesV1.assign(tiles, nullptr);
    // Versions below 3 store no flags, and their tiles keep this false.
    contents.dontUpdateTileBigObjectCulling.assign(tiles, false);
    for (size_t tile = 0; tile < tiles; ++tile) {
        PlaceRecord(reader.ReadInt32(), tile, records, contents.bigTilesV1);
    }
    if (contents.version >= 2) {
        // One value per template, in table order, read long after the templates themselves.
        for (PrefabInitInfo1& info : contents.prefabInfos) {
            info.maxVisibleQuality = reader.ReadInt16();
        }
    }
    if (contents.version >= 3) {
        for (size_t tile = 0; tile < tiles; ++tile) {
            contents.dontUpdateTileBigObjectCulling[tile] = reader.ReadBool();
        }
    }
    if (contents.version >= 4) {
        contents.maxObjectCountInLOD0 = reader.ReadInt32();
        contents.maxObjectCountInOneTile = reader.ReadInt32();
    }
}

} // namespace

// The caller chooses the form, as nothing in the bytes is consulted for it. Zero rows or columns
// are accepted and give an empty grid.
FrontTileContents ReadFrontTileFile(ByteReader& reader, bool newVersion, int32_t rows, int32_t cols)
{
    if (rows < 0 || cols < 0) {
        throw FormatError(Format("a front layer of {0} by {1} tiles", cols, rows));
    }
    // Widened before multiplying: 70000 by 70000 is 4.9 billion, beyond `int32_t` but within a
    // 64-bit `size_t`.
    const size_t tiles = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    FrontTileContents contents;
    if (newVersion) {
        ReadNewForm(reader, tiles, contents);
    } else {
        ReadOldForm(reader, tiles, contents);
    }
    return contents;
}

} // namespace QEL::Map
