#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "game/city/block/CityBlockTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace cspb {
class Coord;
class CreateBuildingFinishNtf;
class CreateBuildingReq;
class UpgradeBuildingFinishNtf;
class UpgradeBuildingReq;
} // namespace cspb

namespace Q7::ScriptGame {
struct TEventPlayerAssetChange;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::Queue {
struct TEventQueueUpdate;
} // namespace Q7::ScriptGame::Queue

namespace Q7::ScriptGame::City {

class RBuilding;

/// Talks to the server about buildings: sends the requests to create and upgrade them, follows the build queues and
/// the finish notifications into the buildings' states, and keeps the lists of what can be built now, with their red
/// dots. It also ties finished buildings to their neighbours' boards. The requests have no reply: what happens comes
/// back as unit and queue notifications. Main thread only.
///
///     CityBuildingMgr::I().RequestUpgradeBuilding(building->ID());
class CityBuildingMgr final : public SingletonActivableModule<CityBuildingMgr>, public ISceneLoadedEvent
{
public:
    static constexpr int32_t RequestTimeoutMs = 30000;

    void Init() override;
    /// Forgets the lists, so that the next start fills them again at its first scene load.
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void OnSceneLoaded(const std::string& sceneName) override;

    /// Without a free build hut and queue, a floating tip says why and nothing is sent.
    void RequestCreateBuilding(int32_t cfgID, const cspb::Coord& pos, BlockDirection dir);
    void RequestUpgradeBuilding(int64_t id);
    /// The worker who prepares the building's job has arrived.
    void BuildReady(int64_t id);

    /// Ties the building to its finished neighbours; false only for a building of another map.
    bool ConnectFloatPhysics(const Ref<RBuilding>& building, int64_t blockMapId, bool isMainBuilding);
    void BreakFloatPhysics(const Ref<RBuilding>& building);

    /// Fills the buildable lists and sets the red dots of what can be built.
    void InitCreateBuildingData();
    /// Moves what has become buildable from the waiting list into its category.
    void RefreshBuildingCreatingInfo();

private:
    void OnQueueUpdate(const Queue::TEventQueueUpdate& event);
    void OnPlayerAssetChange(const TEventPlayerAssetChange& event);
    void OnCreateBuildingFinishNtf(const cspb::CreateBuildingFinishNtf& ntf);
    void OnUpgradeBuildingFinishNtf(const cspb::UpgradeBuildingFinishNtf& ntf);
    /// False, after its floating tip, when the build hut cannot take a job now.
    static bool CheckPrecondition();
    /// The list and the red-dot root of a shop label; none for another label.
    std::vector<int32_t>* ListOfLabel(int32_t label);
    void ConnectToPosBuilding(const Ref<RBuilding>& source, int x, int y, std::unordered_set<int64_t>& connected);

    std::map<int64_t, std::vector<Ref<RBuilding>>> m_WaitingConnectBuildings;
    std::map<int64_t, int64_t> m_UsingQueueUser;
    Ptr<cspb::CreateBuildingReq> m_CreateBuildingReq;
    Ptr<cspb::UpgradeBuildingReq> m_UpgradeBuildingReq;
    std::vector<int32_t> m_DecorationBuildingCfgIDs;
    std::vector<int32_t> m_EconomyBuildingCfgIDs;
    std::vector<int32_t> m_MilitaryBuildingCfgIDs;
    bool m_initCreateBuildingData = false;
    std::vector<int32_t> m_CanNotBuildCfgId;
};

} // namespace Q7::ScriptGame::City
