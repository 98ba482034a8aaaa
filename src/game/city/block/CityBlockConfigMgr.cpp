/*
 * Reads the footprints from a JSON object whose keys are configuration ids and serves them by id.
 * `ReadFile` builds the whole map or returns nothing, and `LoadConfig` then swaps it in, with an
 * empty map after a failure. `Init` adds the built-in entry 0 last, so it is there whatever the
 * file held.
 */
#include "game/city/block/CityBlockConfigMgr.h"

#include "assets/R.h"
#include "base/json/Json.h"
#include "core/log/D.h"
#include "game/city/block/BlockRectConf.h"

#include <optional>

namespace Q7::ScriptGame::City {

namespace {

Ptr<BlockRectConf> ReadBlockRect(const Json& entry)
{
    const JsonArray& columns = entry.At("BlockRect").AsArray();
    // The outer array runs along x and the inner one along z: [[8, 8, 4], [8, 8, 4]] has width 2
    // and height 3, with board at (0, 2) and (1, 2).
    const int width = static_cast<int>(columns.size());
    // An empty footprint has no first column to measure, so its height is 0.
    const int height = width == 0 ? 0 : static_cast<int>(columns.front().AsArray().size());
    Ptr<BlockRectConf> conf = New<BlockRectConf>(width, height);
    for (int a = 0; a < width; ++a) {
        const JsonArray& column = columns.at(static_cast<size_t>(a)).AsArray();
        if (static_cast<int>(column.size()) != height) {
            throw FormatError("the columns of a footprint differ in length");
        }
        for (int b = 0; b < height; ++b) {
            conf->Set(a, b, static_cast<CityBlockInfo>(column.at(static_cast<size_t>(b)).AsInt()));
        }
    }
    return conf;
}

std::optional<std::map<int, Ptr<BlockRectConf>>> ReadFile()
{
    try {
        const std::optional<Json> json = R::LoadJson(CityBlockConfigMgr::BuildingConfPath);
        if (!json) {
            return std::nullopt;
        }
        std::map<int, Ptr<BlockRectConf>> result;
        for (const auto& [key, entry] : json->AsObject()) {
            // A key that is not a number makes `std::stoi` throw, which gives up the whole file
            // and not just this entry.
            result[std::stoi(key)] = ReadBlockRect(entry);
        }
        return result;
    } catch (const std::exception& error) {
        QEL::D::Error("{0}: {1}", CityBlockConfigMgr::BuildingConfPath, error.what());
        return std::nullopt;
    }
}

} // namespace

void CityBlockConfigMgr::Init()
{
    LoadConfig();
    DefaultBuildingData = New<BlockRectConf>(1, 1);
    DefaultBuildingData->Set(0, 0, CityBlockInfo::Board);
    // This has to follow `LoadConfig`, which replaces the whole map. It also overrides an entry 0
    // from the file.
    BuildingConfigData[0] = DefaultBuildingData;
}

void CityBlockConfigMgr::DeInit()
{
    BuildingConfigData.clear();
}

void CityBlockConfigMgr::LoadConfig()
{
    std::optional<std::map<int, Ptr<BlockRectConf>>> loaded = ReadFile();
    QEL::D::I().Assert(loaded.has_value(), "CityBlockConfigMgr.LoadConfig: BuildingConfigData is null");
    BuildingConfigData = loaded ? std::move(*loaded) : std::map<int, Ptr<BlockRectConf>>{};
}

Ptr<BlockRectConf> CityBlockConfigMgr::GetBuildingBlock(int confID) const
{
    // `find` leaves the map as it is for an unknown id.
    const auto found = BuildingConfigData.find(confID);
    return found == BuildingConfigData.end() ? nullptr : found->second;
}

} // namespace Q7::ScriptGame::City
