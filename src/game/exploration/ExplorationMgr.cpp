/*
 * Holds the record, crew and package of each exploration team and takes the player from the city
 * to the exploration map and back. The online notification fills this state, and later
 * notifications replace parts of it, some of them firing an event once the new value is stored.
 * The bubble over the hut is derived from the team states and shows only when the city scene, the
 * hut and the way to the map are all ready. Entry registers the map module before it sets the
 * camera and requests the map; the exit reverses this and brings the bubble back. Hut levels store
 * a fog ring that entry reads.
 */
#include "game/exploration/ExplorationMgr.h"

#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/common.h"
#include "config/tables/constants.h"
#include "config/tables/exploration.h"
#include "config/tables/workers.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Wait.h"
#include "game/audio/AmbAudioModule.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/UIExplorationHud.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/redpoint/RedPointNode.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/graphics/GraphicsInit.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <map>

namespace Q7::ScriptGame::Exploration {
namespace {

using City::CityEntityMgr;
using City::RCityEntity;
using cspb::ExplorationTroopInfo;

// Each team has its own red-point node below the storing node, so one team's point can be cleared
// without touching another's. Index 2 gives the storing node's name followed by "/2".
std::string StoringNode(int index)
{
    return Format("{0}/{1}", RedPointNodeNameDef::Exploration_Storing, index);
}

// Looked up anew for each use and not kept, because the city may have no hut at the moment;
// callers test the result for null.
Ptr<RCityEntity> ExploreHut()
{
    return CityEntityMgr::I().OneRCityBuilding(XCfg::BuildingIDType::ExploreHut);
}

// Appends a value only if the list lacks it, so a repeated notification leaves no duplicates and
// the order of first arrival is kept.
template <class Value>
void AddOnce(std::vector<Value>& values, Value value)
{
    if (std::ranges::find(values, value) == values.end()) {
        values.push_back(value);
    }
}

} // namespace

// Server messages stay registered from here until DeInit, whereas the event and scene handlers
// come and go with SetActive.
void ExplorationMgr::Init()
{
    MessageMgr::RegisterMsg(this, &ExplorationMgr::OnReceiveExplorationTroopStateNtf);
    MessageMgr::RegisterMsg(this, &ExplorationMgr::OnReceiveExplorationTroopListNtf);
    MessageMgr::RegisterMsg(this, &ExplorationMgr::OnExplorationTroopUnlockNtf);
    // Crews, packages and the station switch change in the city too (a team arriving, the HUD's crews), so they are
    // taken in wherever the player is.
    MessageMgr::RegisterMsg(this, &ExplorationMgr::OnExplorationTroopWorkersNtf);
    MessageMgr::RegisterMsg(this, &ExplorationMgr::OnExplorationTroopPackageNtf);
    MessageMgr::RegisterMsg(this, &ExplorationMgr::OnExplorationAutoStationNtf);
}

void ExplorationMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    // UnRegister is kept for a map that is still active, as when the module ends while the player
    // is at sea.
    if (ExplorationMapMgr::I().IsActive()) {
        ExplorationMapMgr::I().UnRegister();
    }
    HideBubble();
    m_unlockedTeamIndexs.clear();
    m_teamPackages.clear();
    m_TeamWorkers.clear();
    m_TeamBaseInfo.clear();
    m_gotPaddleWheels.clear();
}

void ExplorationMgr::SetActive(bool active)
{
    m_IsActive = active;
    // Both calls run whichever way the switch goes: a second activation then does not register the
    // handlers twice, and a deactivation needs nothing more.
    QEL::EventMgr::I().UnregisterEvent(this);
    QEL::GameSceneMgr::I().UnregisterSceneLoadUnload(this);
    if (!active) {
        return;
    }
    QEL::EventMgr::I().RegisterEvent(this, &ExplorationMgr::OnExplorationHutSelect);
    QEL::EventMgr::I().RegisterEvent(this, &ExplorationMgr::OnBuildingStateChange);
    // The event type is spelled out because OnTeamStateChange takes no parameter from which it
    // could be deduced.
    QEL::EventMgr::I().RegisterEvent<TEventExplorationTeamStateChange>(this, &ExplorationMgr::OnTeamStateChange);
    QEL::EventMgr::I().RegisterEvent(this, &ExplorationMgr::OnCityBuildingUpgrade);
    QEL::EventMgr::I().RegisterEvent(this, &ExplorationMgr::OnCityBuildingCreateFinish);
    QEL::GameSceneMgr::I().RegisterSceneLoadUnload({this, &ExplorationMgr::OnSceneLoaded},
                                                   {this, &ExplorationMgr::OnSceneUnloaded});
}

// ---- Teams

Ptr<ExplorationTroopInfo> ExplorationMgr::GetExplorationTeam(int teamIndex) const
{
    // An unknown index is logged as an error and gives null, so the result has to be tested before
    // use.
    const auto found = m_TeamBaseInfo.find(teamIndex);
    if (found == m_TeamBaseInfo.end()) {
        D::I().Error("Exploration team index:{0} not exist.Please check.", teamIndex);
        return nullptr;
    }
    return found->second;
}

std::vector<Ptr<ExplorationTroopInfo>> ExplorationMgr::GetAllExplorationTeam() const
{
    // The list is a copy, but its pointers are the records the map holds. A notification that
    // replaces a team's record does not change a list taken earlier.
    std::vector<Ptr<ExplorationTroopInfo>> teams;
    for (const auto& [index, team] : m_TeamBaseInfo) {
        teams.push_back(team);
    }
    return teams;
}

// The lookup creates an empty crew for an unknown team, so there is always something to refer to;
// this is also why the method is not const.
const std::vector<int64_t>& ExplorationMgr::GetAllTeamWorkers(int teamIndex)
{
    return m_TeamWorkers[teamIndex];
}

int ExplorationMgr::TeamWokerCount(int teamIndex) const
{
    // Unlike GetAllTeamWorkers, this adds no entry for an unknown team and simply counts 0.
    const auto found = m_TeamWorkers.find(teamIndex);
    return found == m_TeamWorkers.end() ? 0 : static_cast<int>(found->second.size());
}

// There is no check for duplicates: a worker added twice counts twice, and RemoveTeamWorker takes
// out one entry per call.
void ExplorationMgr::AddTeamWoker(int teamIndex, int64_t workerId)
{
    m_TeamWorkers[teamIndex].push_back(workerId);
}

void ExplorationMgr::RemoveTeamWorker(int teamIndex, int64_t workerId)
{
    const auto found = m_TeamWorkers.find(teamIndex);
    if (found == m_TeamWorkers.end()) {
        return;
    }
    std::vector<int64_t>& workers = found->second;
    if (const auto worker = std::ranges::find(workers, workerId); worker != workers.end()) {
        workers.erase(worker);
    }
}

void ExplorationMgr::AddOrUpdateTeamWoker(int teamIndex, const std::vector<int64_t>& workerIds)
{
    m_TeamWorkers[teamIndex] = workerIds;
}

void ExplorationMgr::AddOrUpdateTeamPackage(int teamId, const std::vector<Ptr<cspb::ExplorationBagInfo>>& awards)
{
    m_teamPackages[teamId] = awards;
}

std::vector<Ptr<cspb::ExplorationBagInfo>> ExplorationMgr::GetTeamPackageList(int teamId) const
{
    std::vector<Ptr<cspb::ExplorationBagInfo>> list;
    const auto found = m_teamPackages.find(teamId);
    if (found == m_teamPackages.end()) {
        return list;
    }
    // Other award types and null entries remain in the stored package and are only left out of
    // this list.
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    for (const Ptr<cspb::ExplorationBagInfo>& award : found->second) {
        if (award && (award->awardType == kinds.AssetAdd() || award->awardType == kinds.WorkerAdd())) {
            list.push_back(award);
        }
    }
    return list;
}

// Sums the package up by item. Awards of one asset id become one item, and workers of different
// ids share a single item under WorkerRewardItemId. For example, asset 5 with 10, asset 5 with 20,
// worker 101 with 1 and worker 102 with 2 give asset 5 with 30 added up and one worker item of 3.
std::vector<PackageItemInfo> ExplorationMgr::GetTeamPackageReward(int teamId) const
{
    std::vector<PackageItemInfo> items;
    const auto found = m_teamPackages.find(teamId);
    if (found == m_teamPackages.end()) {
        return items;
    }
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    XCfg::Worker::Container& workerRows = XCfg::Worker::I();
    std::map<int64_t, PackageItemInfo> assets;
    // Stays empty until a worker award is counted, which tells "no workers" from a sum of 0: only
    // the former leaves the worker item out.
    std::optional<int64_t> workers;
    for (const Ptr<cspb::ExplorationBagInfo>& award : found->second) {
        if (!award) {
            continue;
        }
        // A worker whose id has no config row is not counted at all, since its type does not match
        // the asset branch either.
        if (award->awardType == kinds.WorkerAdd() && workerRows.Contains(static_cast<int32_t>(award->awardID))) {
            workers = workers.value_or(0) + award->awardNum;
        } else if (award->awardType == kinds.AssetAdd()) {
            // An entry that exists is left as it is by try_emplace, so each further award of the
            // same id adds to the sum reached so far.
            const auto [item, isNew] =
                assets.try_emplace(award->awardID, PackageItemInfo{kinds.AssetAdd(), award->awardID});
            item->second.RewardNum += award->awardNum;
        }
    }
    for (const auto& [id, item] : assets) {
        items.push_back(item);
    }
    if (workers) {
        items.push_back({kinds.WorkerAdd(), WorkerRewardItemId, *workers});
    }
    // Higher ids come first: 3, 9, 5 turn into 9, 5, 3. Being stable, the sort keeps the worker
    // item, which was appended last, behind an asset with an equal id.
    std::ranges::stable_sort(items, [](const PackageItemInfo& left, const PackageItemInfo& right) {
        return left.RewardId > right.RewardId;
    });
    return items;
}

// Unlike GetTeamPackageReward, this neither merges nor sorts: each reward gives one item in the
// given order, so a repeated id appears repeatedly.
std::vector<PackageItemInfo> ExplorationMgr::GetPackageRewardList(const std::vector<XCfg::AssetAdd>& rewards)
{
    std::vector<PackageItemInfo> items;
    for (const XCfg::AssetAdd& reward : rewards) {
        items.push_back({XCfg::PlayerEffectType::I().AssetAdd(), reward.Id, reward.Val});
    }
    return items;
}

bool ExplorationMgr::IsUnitCfgIdFinished(int32_t unitCfgId) const
{
    return std::ranges::find(finishedUnitCfgIDs, unitCfgId) != finishedUnitCfgIDs.end();
}

void ExplorationMgr::UpdateOrAddUnitCfgId(int32_t unitCfgId)
{
    AddOnce(finishedUnitCfgIDs, unitCfgId);
}

void ExplorationMgr::UpdateOrAddPaddleWheels(const cspb::PaddleWheelsNtf& ntf)
{
    // The received list replaces the stored one as a whole, so an entry it lacks is dropped.
    m_gotPaddleWheels = ntf.gotPaddleWheels;
}

// Only sends the wanted crew. The local crew is left alone here and is replaced when
// OnExplorationTroopWorkersNtf receives one.
void ExplorationMgr::RequestAllocateWorker(int teamIndex, const std::vector<int64_t>& workerIds) const
{
    cspb::SaveExplorationTroopReq request;
    request.info = New<cspb::ExplorationTroopWorker>();
    request.info->troopIndex = teamIndex;
    request.info->workerIDs = workerIds;
    MessageMgr::Send(request, false);
}

// ---- Notifications

void ExplorationMgr::UpdateOrAddTeamInfo(int index, const Ptr<ExplorationTroopInfo>& info)
{
    // The red point is settled before the record is replaced, because clearing it depends on the
    // old state. Storing to another state clears the team's node; a change between two other
    // states leaves the red points alone. The info pointer is read at once, so callers must pass a
    // record.
    const int32_t storing = XCfg::ExplorationTroopState::I().Storing();
    if (info->state == storing) {
        RedPointMgr::I().ChangeValue(StoringNode(index), 1);
    } else if (const auto old = m_TeamBaseInfo.find(index);
               old != m_TeamBaseInfo.end() && old->second->state == storing) {
        RedPointMgr::I().ClearNode(StoringNode(index));
    }
    m_TeamBaseInfo[index] = info;
}

void ExplorationMgr::OnReceiveExplorationTroopListNtf(const cspb::OnlineExplorationNtf& ntf)
{
    m_IsOpenAutoStation = ntf.isOpenStation;
    for (const Ptr<cspb::OnlineExplorationTroopInfo>& troop : ntf.troops) {
        // The team index is part of the record, so without it the crew and package could not be
        // assigned to a team either.
        if (!troop || !troop->info) {
            D::I().Error("An online exploration team came without its record; it is skipped");
            continue;
        }
        const int index = troop->info->troopIndex;
        // Going through this method, and not straight into the map, gives a team that is already
        // storing when the player comes online its red point.
        UpdateOrAddTeamInfo(index, troop->info);
        AddOrUpdateTeamWoker(index, troop->workerIDs);
        AddOrUpdateTeamPackage(index, troop->bagAwards);
        AddOnce(m_unlockedTeamIndexs, index);
    }
    // The online state is the whole truth: what a former account or session had is gone.
    m_gotPaddleWheels = ntf.gotPaddleWheels;
    // The highest unlocked number counts, wherever it stands: 1, 3, 2 give 3. An empty list has no
    // maximum to read, hence the 0.
    m_CurAroundNum = ntf.unlockedAroundNums.empty() ? 0 : *std::ranges::max_element(ntf.unlockedAroundNums);
    finishedUnitCfgIDs.clear();
    for (const int32_t id : ntf.finishedUnitCfgIDs) {
        AddOnce(finishedUnitCfgIDs, id);
    }
}

void ExplorationMgr::OnReceiveExplorationTroopStateNtf(const cspb::ExplorationTroopNtf& ntf)
{
    if (!ntf.info) {
        D::I().Error("An exploration team's state came without its record; it is ignored");
        return;
    }
    // A state for a team that is not known yet is logged by the lookup and dropped; it does not
    // create the team.
    const Ptr<ExplorationTroopInfo> old = GetExplorationTeam(ntf.info->troopIndex);
    if (!old) {
        return;
    }
    const int32_t lastState = old->state;
    UpdateOrAddTeamInfo(ntf.info->troopIndex, ntf.info);
    // Fired after the new record is stored, so that listeners which read the teams, such as
    // ShowBubble through GetBubbleIcon, see the new state. The former state travels in the event,
    // as the map no longer has it.
    QEL::EventMgr::I().FireEvent(
        this, TEventExplorationTeamStateChange{.LastTeamState = lastState, .CurExplorationTeamInfo = ntf.info});
}

void ExplorationMgr::OnExplorationTroopUnlockNtf(const cspb::ExplorationTroopUnlockedNtf& ntf)
{
    bool isAnyNew = false;
    for (const int32_t index : ntf.troopIndexes) {
        // A known team keeps its record, or a repeated unlock would throw it back to FreeNotReady.
        if (m_TeamBaseInfo.contains(index)) {
            continue;
        }
        const Ptr<ExplorationTroopInfo> info = New<ExplorationTroopInfo>();
        info->troopIndex = index;
        info->state = XCfg::ExplorationTroopState::I().FreeNotReady();
        // The position object is created along with the record, so that readers of pos do not meet
        // a null. This record serves until one from the server replaces it.
        info->pos = New<cspb::Coord>();
        info->pos->X = -1;
        info->pos->Z = -1;
        UpdateOrAddTeamInfo(index, info);
        isAnyNew = true;
    }
    // One event covers the whole batch: if teams 1 and 2 arrive and 1 is known, only 2 is added
    // and the event fires once. If all are known, none fires.
    if (isAnyNew) {
        QEL::EventMgr::I().FireEvent(this, TEventExplorationUnLockNewTeam{});
    }
}

void ExplorationMgr::OnExplorationTroopWorkersNtf(const cspb::ExplorationTroopWorkersNtf& ntf)
{
    if (!ntf.info) {
        D::I().Error("An exploration crew came without its team; it is ignored");
        return;
    }
    // Stored before the event, so a listener that asks for the crew gets the new one.
    AddOrUpdateTeamWoker(ntf.info->troopIndex, ntf.info->workerIDs);
    QEL::EventMgr::I().FireEvent(this, TEventExplorationTeamWorkerChange{.TeamIndex = ntf.info->troopIndex});
}

void ExplorationMgr::OnExplorationTroopPackageNtf(const cspb::ExplorationTroopBagNtf& ntf)
{
    // Unlike a crew, a package fires no event here; the new content shows the next time the
    // package is read.
    AddOrUpdateTeamPackage(ntf.troopIndex, ntf.awards);
}

void ExplorationMgr::OnExplorationAutoStationNtf(const cspb::ExplorationStationChgNtf& ntf)
{
    m_IsOpenAutoStation = ntf.isOpen;
}

// ---- The hut's bubble

int32_t ExplorationMgr::GetBubbleIcon() const
{
    // Storing wins over waiting, whatever the order of the teams: a storing team ends the loop at
    // once, while a waiting one is merely remembered. With team 1 in StationReady and team 2 in
    // Storing, the storing icon is returned. The result is 0 when no team is in one of these
    // states or the icon's config row does not exist, and ShowBubble then opens nothing.
    const XCfg::ExplorationTroopState& states = XCfg::ExplorationTroopState::I();
    XCfg::BuildingBubble::Container& bubbles = XCfg::BuildingBubble::I();
    const auto icon = [&](int32_t row) { return bubbles.Contains(row) ? bubbles.Get(row)->Displaykey : 0; };
    bool isWaiting = false;
    for (const auto& [index, team] : m_TeamBaseInfo) {
        if (team->state == states.Storing()) {
            return icon(ExplorationDef::ExplorationBubble_Storing_Id);
        }
        isWaiting = isWaiting || team->state == states.StationNotReady() || team->state == states.StationReady() ||
                    team->state == states.FreeNotReady() || team->state == states.FreeReady();
    }
    return isWaiting ? icon(ExplorationDef::ExplorationBubble_Station_Id) : 0;
}

void ExplorationMgr::ShowBubble()
{
    // The scene handler and the building handler each set their own flag and then call this
    // method, so the one that comes last opens the bubble and their order does not matter.
    if (!m_IsEntityLoadedReady || !m_IsCitySceneLoaded || m_IsEnterExplorationMap || !City2Exploration) {
        return;
    }
    const Ptr<RCityEntity> hut = ExploreHut();
    if (!hut || !hut->Actor) {
        return;
    }
    // The old bubble goes before the icon is chosen. If the teams no longer call for an icon, none
    // is left standing, and otherwise the new bubble does not open on top of the old one.
    HideBubble();
    const int32_t icon = GetBubbleIcon();
    if (icon < 1) {
        return;
    }
    const Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
    para->ClickAction = [] {
        // Tested again at the tap, because the callback may have been taken away since the bubble
        // opened.
        if (City2Exploration) {
            City2Exploration(0);
        }
    };
    para->Icon = icon;
    // The bubble sits at the hut's position raised by its height: a hut at (10, 0, 4) with height
    // 3 puts it at (10, 3, 4).
    const Vector3 position = hut->Actor->GetPosition() + Vector3(0, static_cast<float>(hut->Height()), 0);
    m_BubbleId = UnifyWidgetMgr::I().Open<UnifyIconBubble>(position, "", para, WidgetCategory::City);
}

void ExplorationMgr::HideBubble()
{
    // An id of 0 means that no bubble is open. Resetting it after the close lets callers hide the
    // bubble again without checking first.
    if (m_BubbleId != 0) {
        UnifyWidgetMgr::I().Close(m_BubbleId);
        m_BubbleId = 0;
    }
}

void ExplorationMgr::OnExplorationHutSelect(const City::Event::TEventCityEntitySelet& event)
{
    const Ptr<RCityEntity> hut = ExploreHut();
    // The cast brings the hut to the interface type that the event carries, whose address can
    // differ from that of the whole object.
    if (!hut || event.Entity != static_cast<City::ICityEntityEvent*>(hut.Get())) {
        return;
    }
    if (event.IsSelect) {
        HideBubble();
    } else {
        // Deselecting does not force the bubble back: ShowBubble applies its conditions again.
        ShowBubble();
    }
}

void ExplorationMgr::OnBuildingStateChange(const City::Event::TEventBuildingModelCompStateChange& event)
{
    const Ptr<RCityEntity> hut = ExploreHut();
    // The hut counts as ready only in the Normal state; model changes of other buildings, or of
    // the hut in another state, are ignored.
    if (!hut || event.Entity != hut || !hut->L || hut->L->State != City::CityEntityState::Normal) {
        return;
    }
    m_IsEntityLoadedReady = true;
    ShowBubble();
}

void ExplorationMgr::OnTeamStateChange()
{
    ShowBubble();
}

void ExplorationMgr::OnSceneLoaded(const std::string& sceneName, const std::string& additiveScene)
{
    // The map arrives as an additive scene, whereas a load without an additive part is taken as
    // the city's if it names the current scene. Other additive scenes change nothing.
    if (additiveScene == MapSceneName) {
        m_IsEnterExplorationMap = true;
        HideBubble();
    } else if (additiveScene.empty() && sceneName == QEL::GameSceneMgr::I().CurrentScene()) {
        m_IsCitySceneLoaded = true;
        ShowBubble();
    }
}

void ExplorationMgr::OnSceneUnloaded(const std::string& sceneName)
{
    if (sceneName != MapSceneName) {
        return;
    }
    // ExitExplorationMap clears this flag, so after a regular exit the unloading of the scene does
    // not run the exit a second time.
    if (m_IsEnterExplorationMap) {
        // The sea went away under the player without the way home (a reconnect loads the city again): leave the map
        // as that way would, or its HUD stays over the city. The city's entities stay off: the way into the city that
        // follows switches them on after the city, which gives the camera the city's settings. Switched on here, they
        // would act on a camera without settings until then, as a building's ring that moves it.
        ExitExplorationMap();
    }
    m_IsEnterExplorationMap = false;
}

// ---- The map

void ExplorationMgr::EnterExplorationMap(int initTeamIndex)
{
    // What fails on the way in is logged here: the steps done stay done, and the flow that called goes on to uncover
    // the screen.
    try {
        // The catch covers what is thrown before EnterSteps returns; a callback that runs later is
        // outside it.
        EnterSteps(initTeamIndex);
    } catch (...) {
        D::Exception("while entering the exploration map");
    }
}

void ExplorationMgr::EnterSteps(int initTeamIndex)
{
    m_InitExplorateTeamIndex = initTeamIndex;
    // Registered before everything else, because the ring animation and the map request below both
    // go through this module.
    ExplorationMapMgr::I().Register(true);
    UnifyWidgetMgr::I().CutCategory(WidgetCategory::Exploration);
    DisableExplorateSceneCamera();
    GraphicsInit::SetupMainCameraRendering(true);
    // Without a stored ring the value is 0, and the camera is set and the map opened right away.
    // From 1 up, the ring animation comes first and opens the map from its callback.
    const int level = engine::Preferences::GetInt(ExplorationDef::OpenFogLevel, 0);
    if (level < 1) {
        SetDefaultSceneCamera(true);
        OpenMap(0);
    } else {
        // The points and boats appear only once the ring has opened.
        ExplorationMapMgr::I().SetCameraAnimation(level, [this](int gmRound) {
            if (gmRound == 0) {
                CameraMgr::I().SwitchStart(CameraModeType::Exploration);
            }
            OpenMap(gmRound);
        });
    }
    Audio::AmbAudioModule::I().ResetCamera();
    QEL::GameAudio::PlayEvent("amb_map");
    FinishEntry();
}

void ExplorationMgr::OpenMap(int roundNum) const
{
    QEL::UI::WndMgr::Show<UIExplorationHud>();
    ExplorationMapMgr::I().RequestExplorationMapInfo(roundNum);
}

engine::Task<> ExplorationMgr::FinishEntry()
{
    co_await engine::NextFrame();
}

void ExplorationMgr::ExitExplorationMap()
{
    QEL::UI::WndMgr::Hide<UIExplorationHud>();
    if (ExplorationMapMgr::I().IsActive()) {
        ExplorationMapMgr::I().UnRegister();
    }
    HideBubble();
    // Has to be cleared before ShowBubble at the end, which returns early while the flag is set.
    m_IsEnterExplorationMap = false;
    SetDefaultSceneCamera(false);
    ShowBubble();
}

void ExplorationMgr::SetDefaultSceneCamera(bool isActive) const
{
    if (!isActive) {
        CameraMgr::I().SetSceneCamera(nullptr);
        return;
    }
    const Ptr<CameraConfig> camera = QEL::SingletonConfig<CameraConfig>::I();
    const Ptr<ExplorationCfg> settings = camera ? camera->Exploration : nullptr;
    if (!settings) {
        return;
    }
    const int heights = static_cast<int>(settings->ViewLevelHeight.size());
    // Turns m_CurAroundNum into a position in the height table and keeps it within the table. With
    // 4 heights, 0 and 1 give index 0, 3 gives 2 and 9 gives 3. An empty table also gives 0, which
    // the next test rejects, so DefaultHeight keeps its value.
    const int index = std::max(std::min(m_CurAroundNum, heights) - 1, 0);
    if (index < heights) {
        // This changes the settings object that CameraConfig holds, not a copy, and it comes
        // before SetSceneCamera so that the camera is given the new height.
        settings->DefaultHeight = settings->ViewLevelHeight[static_cast<size_t>(index)];
    }
    CameraMgr::I().SetSceneCamera(settings);
    CameraMgr::I().SwitchStartFocusOnSceneDefault(true);
    CameraMgr::I().OnFinishedSwitch(CameraModeType::Exploration);
}

void ExplorationMgr::DisableExplorateSceneCamera()
{
    const Ref<engine::Scene> scene = engine::SceneManager::FindScene(MapSceneName);
    if (!scene) {
        return;
    }
    const std::string& prefix = QEL::SingletonConfig<ExplorationConfig>::OrDefaults().CameraRootName;
    // The loop walks a copy of the list, so switching a root off cannot disturb the iteration.
    const std::vector<Ptr<Node>> roots(scene->Roots().begin(), scene->Roots().end());
    for (const Ptr<Node>& root : roots) {
        // Only the first active root with the prefix is switched off; inactive ones are passed
        // over and do not end the search.
        if (root->ActiveSelf() && root->Name.starts_with(prefix)) {
            root->SetActive(false);
            return;
        }
    }
}

void ExplorationMgr::SetSceneCamera()
{
    GraphicsInit::SetupMainCameraRendering(true);
}

// ---- Fog rings

void ExplorationMgr::RecordFogRingOfLevel(int32_t level)
{
    // Stores the place of the hut's level in the configured list, counted from 1 so that 0 can
    // mean no ring in EnterSteps. With levels 1, 5, 10, reaching level 5 stores 2. A level that is
    // not listed, such as 6, leaves the stored value as it was.
    const std::vector<int32_t>& levels = XCfg::ConstCommon::I().ExplorationFogRangeUnlock();
    const auto found = std::ranges::find(levels, level);
    if (found == levels.end()) {
        return;
    }
    engine::Preferences::SetInt(ExplorationDef::OpenFogLevel, static_cast<int>(found - levels.begin()) + 1);
    // Written out at once, so the ring is not lost if the game closes before the map is next
    // entered.
    engine::Preferences::Save();
}

void ExplorationMgr::OnCityBuildingUpgrade(const City::Event::TEventLCityBuildingUpdate& event)
{
    if (event.BuildingCfgID == XCfg::BuildingIDType::ExploreHut) {
        RecordFogRingOfLevel(event.BuildingLevel);
    }
}

void ExplorationMgr::OnCityBuildingCreateFinish(const City::Event::TEventLCityBuildingCreateFinish& event)
{
    if (event.BuildingCfgID == XCfg::BuildingIDType::ExploreHut) {
        // A newly built hut is recorded as level 1, so a ring configured for that level does not
        // have to wait for an upgrade.
        RecordFogRingOfLevel(1);
    }
}

} // namespace Q7::ScriptGame::Exploration
