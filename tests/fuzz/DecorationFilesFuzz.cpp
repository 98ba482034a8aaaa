// The decoration layers' side files come with a map's content. Whatever their bytes, each reader gives its records or
// a format error, never allocates for a count that the bytes cannot hold, and records that pass the layers' checks
// can be walked by every index that the layers use without leaving their tables. What reads is written again and
// reads back the same.
//
// The first byte picks the file: 0 the decoration big tiles behind a header, 1 the removable objects, 2 the border
// big tiles behind a header. A header comes first as a 16-bit length and its bytes.

#include "FuzzChecks.h"
#include "base/bytes/ByteReader.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "map/layers/DecorationLayerFiles.h"
#include "mapgen/DecorationFileWriter.h"

#include <exception>

namespace {

using namespace QEL::Map;
using namespace mapgen;
using fuzz::Require;

constexpr int32_t kRows = 6;
constexpr int32_t kCols = 7;

/// The header and the rest, split by the header's length.
std::pair<base::ByteSpan, base::ByteSpan> Split(base::ByteSpan bytes)
{
    if (bytes.size() < 2) {
        return {};
    }
    const size_t length = std::min<size_t>(bytes[0] | (bytes[1] << 8), bytes.size() - 2);
    return {bytes.subspan(2, length), bytes.subspan(2 + length)};
}

/// Every index that the decoration layer follows, taken through `at`, which throws past a table.
int64_t WalkDecoration(const DecorationBigTileFile& file, const DecorationLayerHeader& header)
{
    int64_t sum = 0;
    for (const DecorationBigTileFile::BigTile& tile : file.bigTiles) {
        for (const std::vector<int32_t>& indices : tile.objectIndicesOfEachLOD) {
            for (const int32_t index : indices) {
                const auto object = static_cast<size_t>(index);
                const PrefabInitInfo2& info =
                    header.templates.at(static_cast<size_t>(file.objectPrefabInitInfoIndex.at(object)));
                sum += static_cast<int64_t>(info.GetPrefabPath(0).size()) + file.objectViewID.at(object);
                sum += static_cast<int64_t>(file.objectType.at(object));
            }
        }
    }
    return sum;
}

void Decoration(base::ByteSpan bytes)
{
    const auto [headerBytes, tileBytes] = Split(bytes);
    DecorationLayerHeader header;
    try {
        header = DecorationLayerFiles::ReadHeader(headerBytes, kRows, kCols, true);
    } catch (const std::exception&) {
    }
    Require(header.dontUpdateTileBigObjectCulling.empty() ||
            header.dontUpdateTileBigObjectCulling.size() == static_cast<size_t>(kRows * kCols));
    DecorationBigTileFile file;
    try {
        file = DecorationLayerFiles::ReadBigTiles(tileBytes);
    } catch (const std::exception&) {
        return;
    }
    if (!DecorationLayerFiles::FindDamage(file, header.templates.size())) {
        static_cast<void>(WalkDecoration(file, header));
    }
    if (file.version < 4 || header.minor < 7) {
        return;
    }
    // At the newest versions a file written again reads back the same.
    const DecorationBigTileFile again = DecorationLayerFiles::ReadBigTiles(DecorationFileWriter::BigTiles(file));
    Require(again.objectViewID == file.objectViewID &&
            again.objectPrefabInitInfoIndex == file.objectPrefabInitInfoIndex &&
            again.bigTiles.size() == file.bigTiles.size() && again.specialAreas.size() == file.specialAreas.size());
    const DecorationLayerHeader headerAgain =
        DecorationLayerFiles::ReadHeader(DecorationFileWriter::Header(header, true), kRows, kCols, true);
    Require(headerAgain.templates.size() == header.templates.size() && headerAgain.masks == header.masks);
}

void Removable(base::ByteSpan bytes)
{
    std::vector<RemovableObjectRecord> records;
    try {
        records = DecorationLayerFiles::ReadRemovableObjects(bytes);
    } catch (const std::exception&) {
        return;
    }
    if (!DecorationLayerFiles::FindDamage(records, kRows * kCols)) {
        for (const RemovableObjectRecord& record : records) {
            for (const RemovableObjectRecord::LOD& lod : record.lods) {
                for (const RemovableObjectRecord::Piece& piece : lod.pieces) {
                    Require(piece.tileIndex >= 0 && piece.tileIndex < kRows * kCols);
                }
            }
        }
    }
    const std::vector<RemovableObjectRecord> again =
        DecorationLayerFiles::ReadRemovableObjects(DecorationFileWriter::RemovableObjects(records));
    Require(again.size() == records.size());
}

void Border(base::ByteSpan bytes)
{
    const auto [headerBytes, tileBytes] = Split(bytes);
    DecorationLayerHeader header;
    try {
        header = DecorationLayerFiles::ReadHeader(headerBytes, kRows, kCols, false);
    } catch (const std::exception&) {
    }
    BorderBigTileFile file;
    try {
        file = DecorationLayerFiles::ReadBorderBigTiles(tileBytes);
    } catch (const std::exception&) {
        return;
    }
    if (DecorationLayerFiles::FindDamage(file, header.templates.size())) {
        return;
    }
    for (const BorderBigTileFile::BigTile& tile : file.bigTiles) {
        for (const std::vector<BigTileChildPrefabData2>& children : tile.objectsOfEachLOD) {
            for (const BigTileChildPrefabData2& child : children) {
                static_cast<void>(child.GetLocalBoundsInPrefab(header.templates, 0, 0));
                static_cast<void>(child.GetPosition(header.templates));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceTheLog();
    if (size == 0) {
        return 0;
    }
    const base::ByteSpan bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        Decoration(bytes);
        break;
    case 1:
        Removable(bytes);
        break;
    default:
        Border(bytes);
        break;
    }
    base::FreeReleasedObjects();
    return 0;
}
