#include "game/kit/config/ConfigUtil.h"

#include "base/object/Immortal.h"
#include "config/store/ConfigSet.h"
#include "config/tables/assets.h"
#include "config/tables/common.h"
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

/// The rows found so far, by id.
struct KeptRows
{
    std::unordered_map<std::int64_t, Ptr<XCfg::Asset>> Rows;
};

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
    std::unordered_map<std::int64_t, Ptr<XCfg::Asset>>& kept = base::Immortal<KeptRows>().Rows;
    if (const auto found = kept.find(cfgID); found != kept.end()) {
        return {found->second, type};
    }
    // A missing row is asked of its table each time, which warns of it each time.
    Ptr<XCfg::Asset> row = ReadRow(cfgID, type);
    if (row) {
        if (kept.empty()) {
            // Whatever drops all designer data at once drops these too.
            Cfg::ConfigSet::Register("ConfigUtil.AssetRows", &ForgetAssetRows);
        }
        kept.emplace(cfgID, row);
    }
    return {std::move(row), type};
}

void ForgetAssetRows()
{
    base::Immortal<KeptRows>().Rows.clear();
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
