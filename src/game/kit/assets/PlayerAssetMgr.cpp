/*
 * Keeps the player's assets in two stores of the same kind, one for the eight resource ids and one
 * for the rest, and compares amounts owned with amounts needed. Server notices arrive in the two
 * message handlers, which pick a store for each record through StoreOf, update it and then fire an
 * event. Queries by id take the same route, so a record is looked up where it was put. Init
 * empties the stores before it registers the handlers.
 */
#include "game/kit/assets/PlayerAssetMgr.h"

#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "core/events/EventMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"

#include <algorithm>

namespace Q7::ScriptGame {

void AssetStore::OnAssetInit(const Ptr<cspb::Asset>& asset)
{
    m_Assets[asset->ID] = asset;
}

Ptr<cspb::Asset> AssetStore::OnAssetChange(const Ptr<cspb::Asset>& asset)
{
    Ptr<cspb::Asset>* known = m_Assets.Find(asset->ID);
    if (!known) {
        m_Assets[asset->ID] = asset;
        return asset;
    }
    // The difference goes into a fresh object so that the stored record keeps its full amount, and
    // it is taken before `*known` is overwritten, while the old amount is still there. With 100
    // stored, a record of 130 answers 30 and one of 80 answers -20.
    Ptr<cspb::Asset> change = New<cspb::Asset>();
    change->ID = asset->ID;
    change->val = asset->val - (*known)->val;
    *known = asset;
    return change;
}

Ptr<cspb::Asset> AssetStore::GetPlayerAsset(std::int64_t cfgID) const
{
    return m_Assets.GetOr(cfgID);
}

std::vector<Ptr<cspb::Asset>> AssetStore::GetPlayerAssets(const AssetFilter& condition) const
{
    std::vector<Ptr<cspb::Asset>> assets;
    for (const auto& [id, asset] : m_Assets) {
        if (!condition || condition(asset)) {
            assets.push_back(asset);
        }
    }
    return assets;
}

bool AssetStore::IsEnough(const cspb::Asset& need) const
{
    const Ptr<cspb::Asset> owned = GetPlayerAsset(need.ID);
    return owned && owned->val >= need.val;
}

PlayerAssetMgr::PlayerAssetMgr()
{
    // An id added here moves to the resource store for notices and queries alike, because both go
    // through StoreOf.
    for (const std::int64_t id : {XCfg::RssIDType::RssIDDiamond, XCfg::RssIDType::RssIDWood, XCfg::RssIDType::RssIDIron,
                                  XCfg::RssIDType::RssIDPlastic, XCfg::RssIDType::RssIDOil, XCfg::RssIDType::RssIDFood,
                                  XCfg::RssIDType::RssIDWater, XCfg::RssIDType::RssIDMeat}) {
        m_TypeToMgr[id] = &PlayerRssMgr::I();
    }
}

void PlayerAssetMgr::Init()
{
    PlayerItemMgr::I().Init();
    PlayerRssMgr::I().Init();
    MessageMgr::RegisterMsg(this, &PlayerAssetMgr::OnOnlineAssetNtf);
    MessageMgr::RegisterMsg(this, &PlayerAssetMgr::OnAssetChangeNtf);
}

void PlayerAssetMgr::DeInit()
{
    // The handlers go first, so that no notice can refill a store that has just been emptied.
    MessageMgr::UnregisterMsg(this);
    PlayerRssMgr::I().DeInit();
    PlayerItemMgr::I().DeInit();
    ConfigUtil::ForgetKeptRows();
}

IPlayerAssetMgr& PlayerAssetMgr::StoreOf(std::int64_t cfgID) const
{
    // An id missing from the map is not an error: it falls to the item store, so ordinary items
    // need no entry.
    const auto store = m_TypeToMgr.find(cfgID);
    return store == m_TypeToMgr.end() ? PlayerItemMgr::I() : *store->second;
}

Ptr<cspb::Asset> PlayerAssetMgr::GetPlayerAsset(std::int64_t cfgID) const
{
    return StoreOf(cfgID).GetPlayerAsset(cfgID);
}

std::vector<Ptr<cspb::Asset>> PlayerAssetMgr::GetPlayerAsset(const AssetFilter& condition) const
{
    std::vector<Ptr<cspb::Asset>> assets = PlayerItemMgr::I().GetPlayerAssets(condition);
    std::ranges::copy(PlayerRssMgr::I().GetPlayerAssets(condition), std::back_inserter(assets));
    return assets;
}

std::vector<Ptr<cspb::Asset>> PlayerAssetMgr::GetPlayerRss(const AssetFilter& condition) const
{
    return PlayerRssMgr::I().GetPlayerAssets(condition);
}

std::vector<Ptr<cspb::Asset>> PlayerAssetMgr::GetPlayerItem(const AssetFilter& condition) const
{
    return PlayerItemMgr::I().GetPlayerAssets(condition);
}

std::int64_t PlayerAssetMgr::GetPlayerRssNum(std::int64_t cfgID) const
{
    const Ptr<cspb::Asset> owned = GetPlayerRss(cfgID);
    return owned ? owned->val : 0;
}

std::int64_t PlayerAssetMgr::GetPlayerAssetNum(std::int64_t cfgID) const
{
    const Ptr<cspb::Asset> owned = GetPlayerAsset(cfgID);
    return owned ? owned->val : 0;
}

bool PlayerAssetMgr::CheckEnoughAsset(std::int64_t cfgID, std::int64_t need) const
{
    // An unknown asset counts as 0 here, so a need of 0 passes, unlike in AssetStore::IsEnough.
    return GetPlayerAssetNum(cfgID) >= need;
}

bool PlayerAssetMgr::CheckEnoughAsset(const std::vector<Ptr<cspb::Asset>>* need) const
{
    return !need || std::ranges::all_of(*need, [this](const Ptr<cspb::Asset>& asset) {
        return CheckEnoughAsset(asset->ID, asset->val);
    });
}

bool PlayerAssetMgr::CheckEnoughAsset(const std::vector<XCfg::AssetCost>& need) const
{
    return std::ranges::all_of(need,
                               [this](const XCfg::AssetCost& cost) { return CheckEnoughAsset(cost.Id, cost.Val); });
}

void PlayerAssetMgr::OnOnlineAssetNtf(const cspb::OnlineAssetNtf& ntf)
{
    for (const Ptr<cspb::Asset>& asset : ntf.assets) {
        StoreOf(asset->ID).OnAssetInit(asset);
    }
    // Fired after the loop, so listeners find every record of the notice in place.
    EventMgr::I().FireEvent(this, TEventPlayerAssetNtf{});
}

void PlayerAssetMgr::OnAssetChangeNtf(const cspb::AssetChangeNtf& ntf)
{
    TEventPlayerAssetChange event;
    for (const Ptr<cspb::Asset>& asset : ntf.assets) {
        event.ChangeAssets.push_back(StoreOf(asset->ID).OnAssetChange(asset));
    }
    // The stores already hold the new totals at this point: a listener reads the change from the
    // event and the total from the manager.
    EventMgr::I().FireEvent(this, event);
}

} // namespace Q7::ScriptGame
