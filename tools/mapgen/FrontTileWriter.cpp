/*
 * Turns a FrontTileSource into the bytes of a front tile file, in one of two layouts that share
 * the encoding of templates, placed objects and tile records. The version goes first and decides
 * which optional parts follow, so a reader has to take the same branches in the same order. The
 * newer layout puts later template fields inside each template's entry, while the older one
 * appends later fields as whole passes behind the grid.
 */
#include "mapgen/FrontTileWriter.h"

#include "base/bytes/ByteWriter.h"
#include "mapgen/MapWriting.h"

namespace mapgen {
namespace {

using namespace base;
using QEL::Map::PrefabInitInfo1;

// Both layouts open a template with these fields. The order of the list is the order in the file:
// bounds, rotation, scale, and y last.
void WriteTemplateBase(ByteWriter& writer, const PrefabInitInfo1& info)
{
    WriteMapString(writer, info.prefabPath);
    for (const float value :
         {info.boundsMinX, info.boundsMinZ, info.boundsWidth, info.boundsHeight, info.rotation.x, info.rotation.y,
          info.rotation.z, info.rotation.w, info.scale.x, info.scale.y, info.scale.z, info.y}) {
        writer.WriteFloat(value);
    }
}

void WriteObject(ByteWriter& writer, const FrontTileSource::Object& object)
{
    writer.WriteFloat(object.x);
    writer.WriteFloat(object.z);
    // The index is 16 bits wide here, so an object can refer only to templates 0 to 65535.
    writer.WriteUInt16(object.prefab);
    writer.WriteByte(static_cast<uint8_t>(object.type));
}

/// The records of the tiles: each one's levels of detail, whose entries `writeEntry` writes.
template <class WriteEntry>
void WriteRecords(ByteWriter& writer, const FrontTileSource& source, WriteEntry writeEntry)
{
    writer.WriteCount(source.records.size());
    for (const FrontTileSource::Record& record : source.records) {
        writer.WriteInt32(record.localID);
        writer.WriteCount(record.lods.size());
        for (const std::vector<int32_t>& lod : record.lods) {
            // An empty string stands ahead of every level's entries in both layouts. Dropping it
            // would shift all that follows.
            WriteMapString(writer, "");
            writer.WriteCount(lod.size());
            for (const int32_t index : lod) {
                writeEntry(index);
            }
        }
    }
}

} // namespace

Bytes WriteFrontTiles(const FrontTileSource& source)
{
    ByteWriter writer;
    writer.WriteInt32(source.version);
    writer.WriteCount(source.templates.size());
    for (const PrefabInitInfo1& info : source.templates) {
        WriteTemplateBase(writer, info);
        writer.WriteInt16(info.maxVisibleQuality);
        if (source.version >= 4) {
            writer.WriteInt32(info.meshGroupIndex);
        }
        if (source.version >= 5) {
            writer.WriteInt32(info.shadowGroupIndex);
        }
    }
    writer.WriteCount(source.objects.size());
    for (const FrontTileSource::Object& object : source.objects) {
        WriteObject(writer, object);
    }
    WriteRecords(writer, source, [&writer](int32_t index) { writer.WriteInt32(index); });
    // The cells go out without a count, so `grid` must hold exactly rows × columns entries for a
    // reader that knows the grid's size.
    for (const FrontTileSource::Cell& cell : source.grid) {
        writer.WriteInt32(cell.record);
        writer.WriteBool(cell.dontUpdateBigObjects);
    }
    writer.WriteInt32(source.maxObjectCountInLOD0);
    writer.WriteInt32(source.maxObjectCountInOneTile);
    if (source.version >= 2) {
        writer.WriteCount(source.masks.size());
        for (const auto& [prefab, mask] : source.masks) {
            writer.WriteInt32(prefab);
            writer.WriteInt32(mask);
        }
    }
    if (source.version >= 3) {
        writer.WriteCount(source.shapes.size());
        for (const auto& [key, objects] : source.shapes) {
            writer.WriteInt32(key);
            writer.WriteCount(objects.size());
            for (const FrontTileSource::ShapeObject& object : objects) {
                writer.WriteInt32(object.lod);
                writer.WriteInt32(object.tileIndex);
                writer.WriteInt32(object.localIndex);
            }
        }
    }
    return writer.Data();
}

Bytes WriteOldFrontTiles(const FrontTileSource& source)
{
    ByteWriter writer;
    writer.WriteInt32(source.version);
    writer.WriteCount(source.templates.size());
    for (const PrefabInitInfo1& info : source.templates) {
        WriteTemplateBase(writer, info);
    }
    // The older form holds each object in its record's levels, where the newer lists the objects once and refers to
    // them.
    WriteRecords(writer, source, [&writer, &source](int32_t index) {
        // An index outside `objects` throws std::out_of_range here. A negative one does too, since
        // the cast turns it into a huge number.
        WriteObject(writer, source.objects.at(static_cast<size_t>(index)));
    });
    for (const FrontTileSource::Cell& cell : source.grid) {
        writer.WriteInt32(cell.record);
    }
    // From here on each version adds one pass at the end. Version 3, for example, writes the
    // qualities and the switches of the cells but not the two maximum counts.
    if (source.version >= 2) {
        for (const PrefabInitInfo1& info : source.templates) {
            writer.WriteInt16(info.maxVisibleQuality);
        }
    }
    if (source.version >= 3) {
        for (const FrontTileSource::Cell& cell : source.grid) {
            writer.WriteBool(cell.dontUpdateBigObjects);
        }
    }
    if (source.version >= 4) {
        writer.WriteInt32(source.maxObjectCountInLOD0);
        writer.WriteInt32(source.maxObjectCountInOneTile);
    }
    return writer.Data();
}

} // namespace mapgen
