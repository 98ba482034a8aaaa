#include "game/kit/config/ConfigUtil.h"

#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "protocol/messages/common.h"

#include <algorithm>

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

std::pair<Ptr<XCfg::Asset>, AssetConfigType> GetAssetConfig(std::int64_t cfgID)
{
    const AssetConfigType type = AssetId2Type(cfgID);
    switch (type) {
    case AssetConfigType::Item:
        return {XCfg::Item::I().Get(cfgID), type};
    case AssetConfigType::Rss:
        return {XCfg::Rss::I().Get(cfgID), type};
    case AssetConfigType::Exp:
        return {XCfg::Exp::I().Get(cfgID), type};
    case AssetConfigType::Recover:
        return {XCfg::Recover::I().Get(cfgID), type};
    case AssetConfigType::None:
        break;
    }
    return {nullptr, AssetConfigType::None};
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
