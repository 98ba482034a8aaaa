/*
 * Serialises four kinds of record, one function for each, with no state shared between calls. In
 * BigTiles, Header and BorderBigTiles a version in the record decides which fields are written and
 * how wide some of them are. Nothing is tagged, so a reader must make the same choices from the
 * same version, in the same order. Most lists follow their count; the few that do not take their
 * length from elsewhere.
 */
#include "mapgen/DecorationFileWriter.h"

#include "base/bytes/ByteWriter.h"
#include "mapgen/MapWriting.h"

namespace mapgen::DecorationFileWriter {
namespace {

using namespace QEL::Map;

void Vector(base::ByteWriter& writer, base::Vector3 v)
{
    writer.WriteFloat(v.x);
    writer.WriteFloat(v.y);
    writer.WriteFloat(v.z);
}

void Ints(base::ByteWriter& writer, const std::vector<int32_t>& values)
{
    WriteCount(writer, values.size());
    for (const int32_t value : values) {
        writer.WriteInt32(value);
    }
}

} // namespace

base::Bytes BigTiles(const DecorationBigTileFile& file)
{
    base::ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteInt32(file.version);
    if (file.version <= 2) {
        return writer.Take();
    }
    writer.WriteBool(file.useOptimizedFormat);
    // From version 3 on, the plain format ends after this flag, and objects, tiles and areas in
    // the record are not written.
    if (!file.useOptimizedFormat) {
        return writer.Take();
    }
    writer.WriteInt32(file.gridObjectCountInLOD0);
    writer.WriteInt32(file.maxObjectCountInOneGrid);
    writer.WriteBool(file.calculateObjectID);
    // One count serves all five object arrays, which are written interleaved, so the others must
    // be at least as long as objectX.
    WriteCount(writer, file.objectX.size());
    for (size_t i = 0; i < file.objectX.size(); ++i) {
        writer.WriteFloat(file.objectX[i]);
        writer.WriteFloat(file.objectZ[i]);
        writer.WriteInt32(file.objectViewID[i]);
        if (file.version >= 4) {
            writer.WriteInt32(file.objectPrefabInitInfoIndex[i]);
        } else {
            // Only the low 16 bits are kept, so version 3 needs indices from 0 to 65535; 65536
            // would come out as 0. An object takes 15 bytes here and 17 from version 4 on.
            writer.WriteUInt16(static_cast<uint16_t>(file.objectPrefabInitInfoIndex[i]));
        }
        writer.WriteByte(static_cast<uint8_t>(file.objectType[i]));
    }
    WriteCount(writer, file.bigTiles.size());
    for (const DecorationBigTileFile::BigTile& tile : file.bigTiles) {
        writer.WriteInt32(tile.x);
        writer.WriteInt32(tile.y);
        WriteCount(writer, tile.objectIndicesOfEachLOD.size());
        for (const std::vector<int32_t>& indices : tile.objectIndicesOfEachLOD) {
            Ints(writer, indices);
        }
    }
    WriteCount(writer, file.specialAreas.size());
    for (const SpecialAreaRecord& area : file.specialAreas) {
        writer.WriteInt32(area.id);
        writer.WriteFloat(area.width);
        writer.WriteFloat(area.height);
        writer.WriteInt32(static_cast<int32_t>(area.shape));
        Vector(writer, area.center);
        Ints(writer, area.viewIDs);
    }
    return writer.Take();
}

base::Bytes Header(const DecorationLayerHeader& header, bool decorationHeader)
{
    base::ByteWriter writer;
    writer.WriteInt32(header.major);
    writer.WriteInt32(header.minor);
    WriteCount(writer, header.templates.size());
    for (const PrefabInitInfo2& info : header.templates) {
        // From minor 4 on, a count and all the paths are written; before that just the path for
        // type 0, without a count.
        if (header.minor >= 4) {
            WriteCount(writer, info.prefabPathForEachCustomType.size());
            for (const std::string& path : info.prefabPathForEachCustomType) {
                WriteMapString(writer, path);
            }
        } else {
            WriteMapString(writer, info.GetPrefabPath(0));
        }
        writer.WriteFloat(info.boundsMinX);
        writer.WriteFloat(info.boundsMinZ);
        writer.WriteFloat(info.boundsWidth);
        writer.WriteFloat(info.boundsHeight);
        writer.WriteFloat(info.rotation.x);
        writer.WriteFloat(info.rotation.y);
        writer.WriteFloat(info.rotation.z);
        writer.WriteFloat(info.rotation.w);
        Vector(writer, info.scale);
        writer.WriteFloat(info.y);
        // These integers belong to each template's own record, which grows by 4 bytes at minor 6
        // and by 4 more at minor 7.
        if (header.minor >= 6) {
            writer.WriteInt32(info.meshGroupIndex);
        }
        if (header.minor >= 7) {
            writer.WriteInt32(info.meshShadowGroupIndex);
        }
    }
    // The qualities form a block of their own after the last template, so older fields keep their
    // places. They have no count: there is one for each template.
    if (header.minor >= 2) {
        for (const PrefabInitInfo2& info : header.templates) {
            writer.WriteInt16(info.maxVisibleQuality);
        }
    }
    if (header.minor >= 3) {
        // No count goes with the flags, so a reader must know their number from elsewhere.
        for (const bool flag : header.dontUpdateTileBigObjectCulling) {
            writer.WriteBool(flag);
        }
    }
    // The masks depend on the caller as well as the version: with decorationHeader false, even
    // minor 5 or later ends after the flags.
    if (decorationHeader && header.minor >= 5) {
        WriteCount(writer, header.masks.size());
        for (const auto& [index, mask] : header.masks) {
            writer.WriteInt32(index);
            writer.WriteInt32(static_cast<int32_t>(mask));
        }
    }
    return writer.Take();
}

base::Bytes RemovableObjects(const std::vector<RemovableObjectRecord>& records)
{
    base::ByteWriter writer;
    writer.WriteInt32(1);
    writer.WriteInt32(0);
    // A count of zero stands in front of the real one, so a reader meets two counts in a row.
    WriteCount(writer, 0);
    WriteCount(writer, records.size());
    for (const RemovableObjectRecord& record : records) {
        Vector(writer, record.position);
        // Records, levels and pieces nest, each list after its own count; a record without levels
        // is just its position and a zero.
        WriteCount(writer, record.lods.size());
        for (const RemovableObjectRecord::LOD& lod : record.lods) {
            writer.WriteInt32(lod.lodLevel);
            writer.WriteInt32(lod.viewID);
            WriteCount(writer, lod.pieces.size());
            for (const RemovableObjectRecord::Piece& piece : lod.pieces) {
                writer.WriteInt32(piece.tileIndex);
                writer.WriteInt32(piece.index);
            }
        }
    }
    return writer.Take();
}

base::Bytes BorderBigTiles(const BorderBigTileFile& file)
{
    base::ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteInt32(file.version);
    // These values take the places of the format flag, the two object counts and the object ID
    // flag in BigTiles. Unlike there, version 2 and lower skips them and still writes the tiles.
    if (file.version > 2) {
        writer.WriteBool(true);
        writer.WriteInt32(0);
        writer.WriteInt32(0);
        writer.WriteBool(false);
    }
    WriteCount(writer, file.bigTiles.size());
    for (const BorderBigTileFile::BigTile& tile : file.bigTiles) {
        writer.WriteInt32(tile.x);
        writer.WriteInt32(tile.y);
        WriteCount(writer, tile.objectsOfEachLOD.size());
        for (const std::vector<BigTileChildPrefabData2>& children : tile.objectsOfEachLOD) {
            // The objects are stored inside each level, not as indices into a shared list as in
            // BigTiles, so one that shows in two levels is written twice.
            WriteCount(writer, children.size());
            for (const BigTileChildPrefabData2& child : children) {
                writer.WriteFloat(child.x);
                writer.WriteFloat(child.z);
                if (file.version >= 4) {
                    writer.WriteInt32(child.prefabInitInfoIndex);
                } else {
                    // Signed here, unlike in BigTiles: indices must stay within 32767, as 40000
                    // would be stored as -25536.
                    writer.WriteInt16(static_cast<int16_t>(child.prefabInitInfoIndex));
                }
                // The type comes before the view ID here, while BigTiles writes the view ID ahead
                // of the index and type.
                writer.WriteByte(static_cast<uint8_t>(child.objectType));
                writer.WriteInt32(child.viewID);
            }
        }
    }
    return writer.Take();
}

} // namespace mapgen::DecorationFileWriter
