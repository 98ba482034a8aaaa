#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cspb {
class ExplorationBagInfo;
class ExplorationStationChgNtf;
class ExplorationTroopBagNtf;
class ExplorationTroopInfo;
class ExplorationTroopNtf;
class ExplorationTroopUnlockedNtf;
class ExplorationTroopWorkersNtf;
class OnlineExplorationNtf;
class PaddleWheelsNtf;
} // namespace cspb

namespace XCfg {
struct AssetAdd;
}

namespace Q7::ScriptGame::City::Event {
struct TEventBuildingModelCompStateChange;
struct TEventCityEntitySelet;
struct TEventLCityBuildingCreateFinish;
struct TEventLCityBuildingUpdate;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Exploration {

struct TEventExplorationTeamStateChange;

/// An item of a team's package as the windows show it.
struct PackageItemInfo
{
    int32_t RewardType = 0;
    int64_t RewardId = 0;
    int64_t RewardNum = 0;
};

/// The player's boat teams of workers on the exploration sea: each team's server record, crew and package, the
/// unlocked teams, the finished points, the automatic-station switch and the open fog rings. It applies the server's
/// notifications (the client never changes a team's state by itself), fires the exploration events, keeps the bubble
/// over the explore hut and the fog ring to open at the next visit, and enters and leaves the exploration map.
/// Main thread only.
///
///     const Ptr<cspb::ExplorationTroopInfo> team = ExplorationMgr::I().GetExplorationTeam(1);
class ExplorationMgr final : public QEL::SingletonActivableModule<ExplorationMgr>
{
public:
    static constexpr const char* MapSceneName = "Q7_ExploreMap";
    /// The item under which the package windows show workers.
    static constexpr int64_t WorkerRewardItemId = 11119999;

    /// Runs the scene switch from the city to the map with a team to focus (0 for none). The boot installs it; while
    /// it is missing the hut shows no bubble, since nothing could sail out.
    static inline std::function<void(int32_t teamIndex)> City2Exploration;
    /// Runs the scene switch from the map back to the city; installed by the boot as well.
    static inline std::function<void()> Exploration2City;

    void Init() override;
    /// Forgets the teams, crews, packages and paddle wheels. The finished points stay until the next online state
    /// replaces them.
    void DeInit() override;
    void SetActive(bool active) override;

    // ---- Teams

    int TeamCount() const { return static_cast<int>(m_TeamBaseInfo.size()); }
    /// None, after an error in the log, for an index without a record.
    Ptr<cspb::ExplorationTroopInfo> GetExplorationTeam(int teamIndex) const;
    /// In the order in which the teams were first recorded.
    std::vector<Ptr<cspb::ExplorationTroopInfo>> GetAllExplorationTeam() const;
    const OrderedMap<int, Ptr<cspb::ExplorationTroopInfo>>& GetAllExplorationTeamDict() const { return m_TeamBaseInfo; }
    bool IsTeamUnlocked(int teamIndex) const { return m_TeamBaseInfo.contains(teamIndex); }
    int UnlockedTeamCount() const { return static_cast<int>(m_unlockedTeamIndexs.size()); }

    const std::vector<int64_t>& GetAllTeamWorkers(int teamIndex);
    int TeamWokerCount(int teamIndex) const;
    void AddTeamWoker(int teamIndex, int64_t workerId);
    void RemoveTeamWorker(int teamIndex, int64_t workerId);
    void AddOrUpdateTeamWoker(int teamIndex, const std::vector<int64_t>& workerIds);

    void AddOrUpdateTeamPackage(int teamId, const std::vector<Ptr<cspb::ExplorationBagInfo>>& awards);
    /// The entries of asset and worker awards, in package order.
    std::vector<Ptr<cspb::ExplorationBagInfo>> GetTeamPackageList(int teamId) const;
    /// One item per asset and one for all workers, the largest id first.
    std::vector<PackageItemInfo> GetTeamPackageReward(int teamId) const;
    void ReleasePackageRewards(std::vector<PackageItemInfo>& rewards) const { rewards.clear(); }
    static std::vector<PackageItemInfo> GetPackageRewardList(const std::vector<XCfg::AssetAdd>& rewards);

    bool IsUnitCfgIdFinished(int32_t unitCfgId) const;
    void UpdateOrAddUnitCfgId(int32_t unitCfgId);
    const std::vector<int32_t>& FinishedUnitCfgIds() const { return finishedUnitCfgIDs; }

    const std::vector<int64_t>& GetGotPaddleWheels() const { return m_gotPaddleWheels; }
    void UpdateOrAddPaddleWheels(const cspb::PaddleWheelsNtf& ntf);

    bool IsOpenAutoStation() const { return m_IsOpenAutoStation; }
    void SetIsOpenAutoStation(bool isOpen) { m_IsOpenAutoStation = isOpen; }
    int InitExplorateTeamIndex() const { return m_InitExplorateTeamIndex; }
    int CurAroundNum() const { return m_CurAroundNum; }
    /// The widget of the hut's bubble, 0 while none is open.
    int64_t BubbleId() const { return m_BubbleId; }

    // ---- The map, entered and left by the scene switches

    /// Opens the map's sub-module, its HUD and camera, and the fog ring that is due; returns at once.
    void EnterExplorationMap(int initTeamIndex = 0);
    void ExitExplorationMap();
    /// The map's camera at the height of the open rings; false gives the camera back to the next scene.
    void SetDefaultSceneCamera(bool isActive) const;
    /// The exploration scene's own camera root goes off: the game's camera draws the sea.
    static void DisableExplorateSceneCamera();
    static void SetSceneCamera();

    /// Sends the team's whole new crew; it comes back as a worker notification.
    void RequestAllocateWorker(int teamIndex, const std::vector<int64_t>& workerIds) const;

    // ---- The hut's bubble

    void ShowBubble();
    void HideBubble();
    /// 0 when no bubble is due.
    int32_t GetBubbleIcon() const;

    // ---- Notifications, public for the tests that feed them

    void OnReceiveExplorationTroopListNtf(const cspb::OnlineExplorationNtf& ntf);
    void OnReceiveExplorationTroopStateNtf(const cspb::ExplorationTroopNtf& ntf);
    void OnExplorationTroopUnlockNtf(const cspb::ExplorationTroopUnlockedNtf& ntf);
    void OnExplorationTroopWorkersNtf(const cspb::ExplorationTroopWorkersNtf& ntf);
    void OnExplorationTroopPackageNtf(const cspb::ExplorationTroopBagNtf& ntf);
    void OnExplorationAutoStationNtf(const cspb::ExplorationStationChgNtf& ntf);

private:
    void EnterSteps(int initTeamIndex);
    void UpdateOrAddTeamInfo(int index, const Ptr<cspb::ExplorationTroopInfo>& info);
    void OnExplorationHutSelect(const City::Event::TEventCityEntitySelet& event);
    void OnBuildingStateChange(const City::Event::TEventBuildingModelCompStateChange& event);
    void OnTeamStateChange();
    void OnCityBuildingUpgrade(const City::Event::TEventLCityBuildingUpdate& event);
    void OnCityBuildingCreateFinish(const City::Event::TEventLCityBuildingCreateFinish& event);
    engine::Task<> FinishEntry();
    void OpenMap(int roundNum) const;
    void OnSceneLoaded(const std::string& sceneName, const std::string& additiveScene);
    void OnSceneUnloaded(const std::string& sceneName);
    /// Stores the ring that the next visit opens, when a hut level opens one.
    static void RecordFogRingOfLevel(int32_t level);

    int64_t m_BubbleId = 0;
    bool m_IsEntityLoadedReady = false;
    bool m_IsCitySceneLoaded = false;
    bool m_IsEnterExplorationMap = false;
    OrderedMap<int, Ptr<cspb::ExplorationTroopInfo>> m_TeamBaseInfo;
    OrderedMap<int, std::vector<int64_t>> m_TeamWorkers;
    OrderedMap<int, std::vector<Ptr<cspb::ExplorationBagInfo>>> m_teamPackages;
    std::vector<int32_t> finishedUnitCfgIDs;
    std::vector<int64_t> m_gotPaddleWheels;
    std::vector<int> m_unlockedTeamIndexs;
    int m_CurAroundNum = 0;
    bool m_IsOpenAutoStation = false;
    int m_InitExplorateTeamIndex = 0;
};

} // namespace Q7::ScriptGame::Exploration
