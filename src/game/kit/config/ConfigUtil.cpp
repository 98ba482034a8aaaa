#include "game/kit/config/ConfigUtil.h"

#include "base/object/Immortal.h"
#include "config/store/ConfigSet.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "protocol/messages/common.h"

#include <algorithm>
#include <unordered_map>

namespace Q7::ScriptGame {

namespace ConfigUtil {

AssetConfigType AssetId2Type(std::int64_t cfgId)
{
    constexpr std::int64_t kBlock = 10000;
    if (cfgId < 0) {
        return AssetConfigType::None;
    }
    switch (cfgId / kBlock) {
    case IdPrefixItem:
        return AssetConfigType::Item;
    case IdPrefixRss:
        return AssetConfigType::Rss;
    case IdPrefixExp:
        return AssetConfigType::Exp;
    case IdPrefixRecover:
        return AssetConfigType::Recover;
    default:
        return AssetConfigType::None;
    }
}

AssetConfigType GetAssetType(const cspb::IDVal& asset)
{
    return AssetId2Type(asset.id);
}

namespace {

/// The rows of one class found so far, by their key.
template <class Row>
struct KeptRows
{
    std::unordered_map<std::int64_t, Ptr<Row>> Rows;
};

/// The kept row of `key`, read by `read` the first time that it finds one.
template <class Row, class Read>
Ptr<Row> KeptRow(std::int64_t key, Read&& read)
{
    std::unordered_map<std::int64_t, Ptr<Row>>& kept = base::Immortal<KeptRows<Row>>().Rows;
    if (const auto found = kept.find(key); found != kept.end()) {
        return found->second;
    }
    Ptr<Row> row = read();
    if (row) {
        // Whatever drops all designer data at once drops these too.
        Cfg::ConfigSet::Register("ConfigUtil.KeptRows", &ForgetKeptRows);
        kept.emplace(key, row);
    }
    return row;
}

Ptr<XCfg::Asset> ReadRow(std::int64_t cfgID, AssetConfigType type)
{
    switch (type) {
    case AssetConfigType::Item:
        return XCfg::Item::I().Get(cfgID);
    case AssetConfigType::Rss:
        return XCfg::Rss::I().Get(cfgID);
    case AssetConfigType::Exp:
        return XCfg::Exp::I().Get(cfgID);
    case AssetConfigType::Recover:
        return XCfg::Recover::I().Get(cfgID);
    case AssetConfigType::None:
        break;
    }
    return nullptr;
}

} // namespace

std::pair<Ptr<XCfg::Asset>, AssetConfigType> GetAssetConfig(std::int64_t cfgID)
{
    const AssetConfigType type = AssetId2Type(cfgID);
    if (type == AssetConfigType::None) {
        return {nullptr, AssetConfigType::None};
    }
    // A missing row is asked of its table each time, which warns of it each time.
    return {KeptRow<XCfg::Asset>(cfgID, [&] { return ReadRow(cfgID, type); }), type};
}

Ptr<XCfg::WorkerName> GetWorkerNameRow(std::int64_t nameCfgID)
{
    return KeptRow<XCfg::WorkerName>(nameCfgID, [&] { return Cfg::RowOrNone<XCfg::WorkerName>(nameCfgID); });
}

Ptr<XCfg::BuildingLevel> GetBuildingLevelRow(std::int32_t buildingCfgID, std::int32_t level)
{
    const std::int64_t key = (static_cast<std::int64_t>(buildingCfgID) << 32) | static_cast<std::uint32_t>(level);
    return KeptRow<XCfg::BuildingLevel>(
        key, [&] { return XCfg::BuildingLevel::I().GroupByBuildingIDLevel(buildingCfgID, level); });
}

void ForgetKeptRows()
{
    base::Immortal<KeptRows<XCfg::Asset>>().Rows.clear();
    base::Immortal<KeptRows<XCfg::WorkerName>>().Rows.clear();
    base::Immortal<KeptRows<XCfg::BuildingLevel>>().Rows.clear();
}

} // namespace ConfigUtil

namespace AssetCostUtil {

bool AssetEnoughCost(const std::vector<XCfg::AssetCost>& assetCosts)
{
    return std::ranges::all_of(assetCosts, [](const XCfg::AssetCost& cost) {
        return PlayerAssetMgr::I().CheckEnoughAsset(cost.Id, cost.Val);
    });
}

void GetNoEnoughAssetIds(const std::vector<XCfg::AssetCost>& assetCosts, std::vector<std::int64_t>& assetIds)
{
    for (const XCfg::AssetCost& cost : assetCosts) {
        if (!PlayerAssetMgr::I().CheckEnoughAsset(cost.Id, cost.Val)) {
            assetIds.push_back(cost.Id);
        }
    }
}

} // namespace AssetCostUtil
} // namespace Q7::ScriptGame
