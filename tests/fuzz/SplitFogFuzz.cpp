// A fog layer's record comes with the map data. Whatever its grid, tiles and templates, the layer either refuses it
// or builds a fog that every later opening, pushing and view keeps whole: each tile open, a mask of its closed
// quarters, or inside a live rectangle whose tiles hold it.
//
// The input is the record as the map data stores it (rows, columns, tile sizes, fog height, tiles, templates), then a
// run of operations: a byte picks each, and its values follow.

#include "FuzzChecks.h"
#include "base/bytes/ByteReader.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "map/data/TerrainLayerData.h"
#include "map/layers/SplitFogLayer.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/utils/Readers.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace QEL::Map;

/// Aborts when a tile holds anything but an open value, a quarter mask or a live rectangle that covers it.
void CheckWhole(const SplitFogLayerData& data)
{
    for (int32_t y = 0; y < data.verticalTileCount(); ++y) {
        for (int32_t x = 0; x < data.horizontalTileCount(); ++x) {
            const int32_t type = data.GetTileType(x, y);
            if (type < 0) {
                std::abort();
            }
            if (type < SplitFogLayerData::kFirstRectID) {
                continue;
            }
            const base::Ptr<FogRect> rect = data.GetRectFog(type);
            const base::Vector3 corner = data.FromCoordinateToWorldPosition(x, y);
            const float cx = corner.x + data.tileWidth() / 2;
            const float cz = corner.z + data.tileHeight() / 2;
            if (!rect || cx < rect->minX || cx > rect->maxX || cz < rect->minY || cz > rect->maxY) {
                std::abort();
            }
        }
    }
}

void Run(const std::uint8_t* data, std::size_t size)
{
    base::ByteReader reader(base::ByteSpan(data, size));
    try {
        const base::Ptr<config::SplitFogLayerData> record = base::New<config::SplitFogLayerData>();
        record->rows = reader.ReadByte() % 24;
        record->cols = reader.ReadByte() % 24;
        record->tileWidth = reader.ReadFloat();
        record->tileHeight = reader.ReadFloat();
        record->origin = Utils::ReadVector3(reader);
        record->tiles = Utils::ReadIntArray(reader);
        record->fogTilePrefabPaths = Utils::ReadStringArray(reader);
        if (!SplitFogLayer::CheckRecord(*record, record->origin).empty() || !(std::abs(record->tileWidth) < 1e6f) ||
            !(std::abs(record->tileHeight) < 1e6f) || !(std::abs(record->origin.x) < 1e6f) ||
            !(std::abs(record->origin.z) < 1e6f)) {
            return;
        }
        const MapLayerDataHeader header(1, "fog", record->rows, record->cols, record->tileWidth, record->tileHeight,
                                        config::GridType::Rectangle, record->origin, 0);
        const base::Ptr<SplitFogLayerData> fog = base::New<SplitFogLayerData>(
            header, nullptr, nullptr, std::vector<int32_t>{}, record->tiles, record->fogTilePrefabPaths, 1, "", "", "");
        fog->InitSplit(record->tiles);
        CheckWhole(*fog);
        const float width = record->tileWidth * static_cast<float>(record->cols);
        const float height = record->tileHeight * static_cast<float>(record->rows);
        // A place on the grid, or a little around it, from two bytes.
        const auto place = [&] {
            const float u = static_cast<float>(reader.ReadByte()) / 200.0f - 0.1f;
            const float v = static_cast<float>(reader.ReadByte()) / 200.0f - 0.1f;
            return base::Vector3(record->origin.x + u * width, 0, record->origin.z + v * height);
        };
        while (!reader.AtEnd()) {
            switch (reader.ReadByte() % 3) {
            case 0:
                fog->PopTiles(place());
                break;
            case 1:
                fog->PushTile(reader.ReadByte() % 26 - 1, reader.ReadByte() % 26 - 1, reader.ReadByte() % 16, false);
                break;
            default: {
                const base::Vector3 min = place();
                const base::Vector3 max = place();
                fog->UpdateViewport(base::Rect::MinMaxRect(std::min(min.x, max.x), std::min(min.z, max.z),
                                                           std::max(min.x, max.x), std::max(min.z, max.z)),
                                    reader.ReadByte());
                break;
            }
            }
            CheckWhole(*fog);
        }
    } catch (const base::FormatError&) {
        // The record ran short: the one way in which reading may fail.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceTheLog();
    Run(data, size);
    base::FreeReleasedObjects();
    return 0;
}
