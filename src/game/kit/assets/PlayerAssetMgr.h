#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cspb {
class Asset;
class AssetChangeNtf;
class OnlineAssetNtf;
} // namespace cspb

namespace XCfg {
struct AssetCost;
} // namespace XCfg

namespace Q7::ScriptGame {

using AssetFilter = std::function<bool(const Ptr<cspb::Asset>&)>;

/// Raised once the server has sent everything the player owns.
struct TEventPlayerAssetNtf
{};

/// Raised for each change notice: one entry per asset named, holding the change of its amount (the full amount for an
/// asset that was not known before).
struct TEventPlayerAssetChange
{
    std::vector<Ptr<cspb::Asset>> ChangeAssets;
};

/// One store of owned assets, keyed by config id.
class IPlayerAssetMgr
{
public:
    virtual ~IPlayerAssetMgr() = default;

    virtual void OnAssetInit(const Ptr<cspb::Asset>& asset) = 0;
    /// Stores the new record, and answers the change.
    virtual Ptr<cspb::Asset> OnAssetChange(const Ptr<cspb::Asset>& asset) = 0;
    virtual Ptr<cspb::Asset> GetPlayerAsset(std::int64_t cfgID) const = 0;
    virtual std::vector<Ptr<cspb::Asset>> GetPlayerAssets(const AssetFilter& condition = {}) const = 0;
    /// False when nothing of the asset is known, even for a need of 0.
    virtual bool IsEnough(const cspb::Asset& need) const = 0;
};

/// The map of records that both stores share.
class AssetStore : public IPlayerAssetMgr
{
public:
    void OnAssetInit(const Ptr<cspb::Asset>& asset) override;
    Ptr<cspb::Asset> OnAssetChange(const Ptr<cspb::Asset>& asset) override;
    Ptr<cspb::Asset> GetPlayerAsset(std::int64_t cfgID) const override;
    std::vector<Ptr<cspb::Asset>> GetPlayerAssets(const AssetFilter& condition = {}) const override;
    bool IsEnough(const cspb::Asset& need) const override;

protected:
    OrderedMap<std::int64_t, Ptr<cspb::Asset>> m_Assets;
};

/// The eight resources. Main thread only.
class PlayerRssMgr final : public SingletonSubModule<PlayerRssMgr>, public AssetStore
{
public:
    void Init() override { m_Assets.clear(); }
    void DeInit() override { m_Assets.clear(); }
};

/// Every other asset. Main thread only.
class PlayerItemMgr final : public SingletonSubModule<PlayerItemMgr>, public AssetStore
{
public:
    void Init() override { m_Assets.clear(); }
    void DeInit() override { m_Assets.clear(); }
};

/// What the player owns, as the game server last told it, and whether it is enough. Main thread only.
///
///     if (!PlayerAssetMgr::I().CheckEnoughAsset(XCfg::RssIDType::RssIDWood, 120)) { ... }
///     EventMgr::I().RegisterEvent(this, &Hud::OnAssetChange);   // const TEventPlayerAssetChange&
class PlayerAssetMgr final : public SingletonModule<PlayerAssetMgr>
{
public:
    PlayerAssetMgr();

    void Init() override;
    /// Forgets what the player owns, and the rows that `ConfigUtil`'s lookups kept.
    void DeInit() override;

    /// From the resources for one of the eight resource ids, else from the items.
    Ptr<cspb::Asset> GetPlayerAsset(std::int64_t cfgID) const;
    /// The items, then the resources.
    std::vector<Ptr<cspb::Asset>> GetPlayerAsset(const AssetFilter& condition = {}) const;
    Ptr<cspb::Asset> GetPlayerRss(std::int64_t cfgID) const { return PlayerRssMgr::I().GetPlayerAsset(cfgID); }
    Ptr<cspb::Asset> GetPlayerItem(std::int64_t cfgID) const { return PlayerItemMgr::I().GetPlayerAsset(cfgID); }
    std::vector<Ptr<cspb::Asset>> GetPlayerRss(const AssetFilter& condition) const;
    std::vector<Ptr<cspb::Asset>> GetPlayerItem(const AssetFilter& condition) const;
    /// 0 for anything that is not one of the resources.
    std::int64_t GetPlayerRssNum(std::int64_t cfgID) const;
    /// The amount owned, 0 when nothing is known.
    std::int64_t GetPlayerAssetNum(std::int64_t cfgID) const;

    bool CheckEnoughAsset(std::int64_t cfgID, std::int64_t need) const;
    /// True for none.
    bool CheckEnoughAsset(const std::vector<Ptr<cspb::Asset>>* need) const;
    bool CheckEnoughAsset(const std::vector<XCfg::AssetCost>& need) const;

private:
    IPlayerAssetMgr& StoreOf(std::int64_t cfgID) const;
    void OnOnlineAssetNtf(const cspb::OnlineAssetNtf& ntf);
    void OnAssetChangeNtf(const cspb::AssetChangeNtf& ntf);

    OrderedMap<std::int64_t, IPlayerAssetMgr*> m_TypeToMgr;
};

} // namespace Q7::ScriptGame
