/*
 * Writes one DetailSpriteSource as two separate byte blocks: the sprite paths, settings and group
 * of each sub-grid in one, the keys of the sub-grids in the other. Both open with the words 1 and
 * 0.
 */
#include "mapgen/DetailSpriteWriter.h"

#include "base/bytes/ByteWriter.h"
#include "mapgen/MapWriting.h"

namespace mapgen {

using namespace base;

Bytes WriteDetailSprites(const DetailSpriteSource& source)
{
    ByteWriter writer;
    writer.WriteInt32(1);
    writer.WriteInt32(0);
    writer.WriteCount(source.groups.size());
    for (const std::vector<std::string>& group : source.groups) {
        writer.WriteCount(group.size());
        for (const std::string& path : group) {
            WriteMapString(writer, path);
        }
    }
    writer.WriteFloat(source.alpha0Height);
    writer.WriteFloat(source.alpha1Height);
    writer.WriteBool(source.crossfading);
    writer.WriteBool(source.updateScale);
    WriteMapString(writer, "");
    writer.WriteInt32(source.rows);
    writer.WriteInt32(source.cols);
    writer.WriteFloat(source.tileSize);
    writer.WriteFloat(source.gridSize);
    writer.WriteInt32(source.spriteCountPerGrid);
    // Written without a count, so a reader must work out the length from other values.
    for (const uint8_t group : source.subGridGroups) {
        writer.WriteByte(group);
    }
    return writer.Data();
}

Bytes WriteDetailSpawnPoints(const DetailSpriteSource& source)
{
    ByteWriter writer;
    writer.WriteInt32(1);
    writer.WriteInt32(0);
    writer.WriteCount(source.subGridKeys.size());
    std::vector<uint8_t> keys;
    for (const std::vector<uint8_t>& cell : source.subGridKeys) {
        if (cell.empty()) {
            writer.WriteInt32(-1);
            continue;
        }
        // The offset is where the cell's run starts in the shared keys, and the run begins with
        // its length. Cells {5, 7}, {} and {9} give offsets 0, -1, 3 and keys 2, 5, 7, 1, 9.
        writer.WriteInt32(static_cast<int32_t>(keys.size()));
        // The length takes one byte, so a cell can hold at most 255 keys.
        keys.push_back(static_cast<uint8_t>(cell.size()));
        keys.insert(keys.end(), cell.begin(), cell.end());
    }
    writer.WriteCount(keys.size());
    for (const uint8_t key : keys) {
        writer.WriteByte(key);
    }
    return writer.Data();
}

} // namespace mapgen
