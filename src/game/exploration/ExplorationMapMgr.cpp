/*
 * Runs one visit to the exploration map, from SetActive(true) to the ReleaseVisit that
 * SetActive(false) triggers. RequestExplorationMapInfo prepares boats, lines and fog and asks the
 * server for the map; OnMapInfo then fills in the points and places the teams. After that, team
 * state events start, turn or end marches, and Update moves the boats each frame. Boats load
 * asynchronously and may arrive before or after the map, so m_HasMapInfo and the visit's
 * cancellation token decide what a late arrival may still do. Marches, lines, boats and bubbles
 * are kept in separate maps keyed by team index.
 */
#include "game/exploration/ExplorationMapMgr.h"

#include "config/store/RowOrNone.h"
#include "config/tables/exploration.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/input/Input.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMapUnit.h"
#include "game/exploration/ExplorationMarchLineDrawerMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/FTECycloneCtrl.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/workers/WorkerMgr.h"
#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"

#include <limits>

namespace Q7::ScriptGame::Exploration {
namespace {

using cspb::ExplorationTroopInfo;

const XCfg::ExplorationTroopState& States()
{
    return XCfg::ExplorationTroopState::I();
}

const ExplorationConfig& Config()
{
    return QEL::SingletonConfig<ExplorationConfig>::OrDefaults();
}

constexpr const char* kPaddleSound = "boat_explore_paddle";

} // namespace

ExplorationMapMgr::ExplorationMapMgr() = default;
ExplorationMapMgr::~ExplorationMapMgr() = default;

void ExplorationMapMgr::SetActive(bool active)
{
    // A repeated call with the same value does nothing, so the handlers are not registered twice
    // and a running visit is not reset.
    if (active == m_IsActive) {
        return;
    }
    m_IsActive = active;
    if (active) {
        // The former source stays cancelled after ReleaseVisit, so every visit needs a new one;
        // with the old one LoadBoat would throw away each boat it loads.
        m_Visit = engine::CancellationSource();
        MessageMgr::RegisterMsg(this, &ExplorationMapMgr::OnExplorationUnitDelNtf);
        MessageMgr::RegisterMsg(this, &ExplorationMapMgr::OnExplorationUnitNtf);
        QEL::EventMgr::I().RegisterEvent(this, &ExplorationMapMgr::OnExplorationTeamStateChange);
        m_finishMarchTeamIndex.clear();
        m_finishedUnitList.clear();
        m_FteCycloneCtrl = std::make_unique<FTECycloneCtrl>();
        return;
    }
    ReleaseVisit();
}

// Cancelling comes first, so that boat loads and map answers still under way find their visit over
// and touch nothing of the next one.
void ExplorationMapMgr::ReleaseVisit()
{
    m_Visit.Cancel();
    MessageMgr::UnregisterMsg(this);
    QEL::EventMgr::I().UnregisterEvent(this);
    RemoveAllUnits();
    DisableFog();
    // The marches are recycled one by one before the maps are cleared, because RecycleMarchData
    // needs the stored line to take its actor out of the city traffic.
    for (const int team : m_MarchData.Keys()) {
        RecycleMarchData(team);
    }
    // The map holds only widget ids, so clearing it would leave the bubbles open; each has to be
    // closed through UnifyWidgetMgr first.
    for (const auto& [team, bubble] : m_teamBubbleCtrls) {
        UnifyWidgetMgr::I().Close(bubble);
    }
    m_teamBubbleCtrls.clear();
    m_MarchData.clear();
    m_MarchLineData.clear();
    m_ExplorationUnitPool.clear();
    m_finishedUnitList.clear();
    m_CurExplorationRoundNum = 0;
    m_teamModleTrans.clear();
    // LoadBoat also tests this root after its wait and drops the boat when the root is null.
    if (m_TeamBoatRoot) {
        engine::Destroy(m_TeamBoatRoot);
    }
    m_TeamBoatRoot = nullptr;
    ExplorationMarchLineDrawerMgr::I().DeInit();
    if (m_FteCycloneCtrl) {
        m_FteCycloneCtrl->Dispose();
    }
    m_FteCycloneCtrl = nullptr;
    // An opening left half done must not play at the next visit.
    m_ShowOpenFogLevel = 0;
    m_ElapsedTime = 0;
    m_OnFinishedOpenFog = nullptr;
    m_IsCameraFollowing = false;
    m_HasMapInfo = false;
}

void ExplorationMapMgr::Update(float dt)
{
    if (!m_IsActive) {
        return;
    }
    // Each step stands alone, so that one that fails leaves the fog and the camera running.
    for (const auto& step : std::initializer_list<std::function<void()>>{
             [this] { UpdateTeamMarch(); }, [this] { UpdateHideBoatFocus(); }, [this] { FreeCameraFollow(); },
             [this, dt] { UpdateOpenFogState(dt); }}) {
        try {
            step();
        } catch (...) {
            D::Exception("ExplorationMapMgr.Update");
        }
    }
}

// ---- The visit

void ExplorationMapMgr::RequestExplorationMapInfo(int roundNum)
{
    // Everything the answer works on is prepared before the request goes out. Boats may still be
    // loading when the answer arrives; LoadBoat makes up for that.
    InitExploartionTeamModel();
    InitMarchLineDrawer();
    if (m_FteCycloneCtrl) {
        m_FteCycloneCtrl->InitCyclone();
    }
    EnableFog();
    // Every request has its one answer, in order, so an answer that a former visit still waits for is taken by
    // that visit's callback, which drops it.
    const engine::CancellationToken visit = m_Visit.Token();
    MsgProcessing::Wait(MessageMgr::Send(cspb::AllExplorationReq(), false), this,
                        [this, visit, roundNum](const cspb::AllExplorationNtf& ntf) {
                            if (!visit.IsCancelled()) {
                                OnMapInfo(ntf, roundNum);
                            }
                        });
}

void ExplorationMapMgr::OnMapInfo(const cspb::AllExplorationNtf& ntf, int roundNum)
{
    // The rings may come in any order, so the highest one is kept: 1, 3, 2 gives 3. An empty list
    // leaves the number as it was.
    for (const int32_t ring : ntf.unlockedAroundNums) {
        m_CurExplorationRoundNum = std::max(m_CurExplorationRoundNum, ring);
    }
    m_finishedUnitList.insert(m_finishedUnitList.end(), ntf.finishedPosCfgIDs.begin(), ntf.finishedPosCfgIDs.end());
    // The points have to be in place before InitTeamMarchState, which looks up the target of each
    // outbound team among them.
    for (const Ptr<cspb::ExplorationUnit>& unit : ntf.units) {
        if (!unit) {
            continue;
        }
        UpdateOrAddExplorationUnit(unit);
        ShowExplorationUnit(unit->unitID, true);
    }
    // From here on state events may move boats, and a boat that finishes loading places itself.
    m_HasMapInfo = true;
    InitTeamMarchState();
    // A round number of 1 or more from the caller decides which ring the fog shows; with 0 the
    // highest unlocked ring is used.
    SetFogProgress(roundNum >= 1 ? roundNum : m_CurExplorationRoundNum, 1);
    if (ExplorationMgr::I().InitExplorateTeamIndex() > 0) {
        CameraFocusOnExplorationTeam(ExplorationMgr::I().InitExplorateTeamIndex());
    }
}

// Only sends the request. The boat turns back when a state event with Return reaches
// OnExplorationTeamStateChange.
void ExplorationMapMgr::RequestExplorationTeamComeBack(int teamIndex) const
{
    cspb::ExplorationTroopComebackReq request;
    request.troopIndex = teamIndex;
    MessageMgr::Send(request, false);
}

void ExplorationMapMgr::RequestChangeExplorationAutoState(bool isOpenAuto) const
{
    cspb::ExplorationStationChgReq request;
    request.isOpen = isOpenAuto;
    MessageMgr::Send(request, false);
}

// Picks the nearest team that can sail to the point and returns its index, a reason code and the
// travel time in seconds. The index is -1 when no team fits or the point is unknown. Code 1 stands
// for a sick crew, 2 for a team that is not ready and 3 for one in another state. A later team
// overwrites the code, and it can be set even though a team was chosen, so look at the index
// first.
std::tuple<int, int, int64_t> ExplorationMapMgr::ChooseSatisfyTeam(int64_t unitId) const
{
    const auto point = m_ExplorationUnitInfos.find(unitId);
    if (point == m_ExplorationUnitInfos.end()) {
        return {-1, 0, 0};
    }
    int error = 0;
    int chosen = -1;
    float smallest = std::numeric_limits<float>::max();
    for (const auto& [index, team] : ExplorationMgr::I().GetAllExplorationTeamDict()) {
        D::I().Log("team index:{0} state::{1}", index, team->state);
        const bool isFree = team->state == States().FreeReady();
        if (isFree && IsWorkerSick(index)) {
            error = 1;
            D::I().Log("team index: {0} has any sick worker,please wait recover.", index);
        } else if (isFree || team->state == States().StationReady()) {
            const Vector3 position = GetExplorationTeamPos(index);
            const float distance = Vector3::Distance(position, point->second->UnitPos());
            // Among equally distant teams, such as two lying in the city, the one visited last
            // wins.
            if (distance <= smallest) {
                smallest = distance;
                chosen = index;
            }
            if (isFree) {
                D::I().Log("team pos::{0}  minDistance:{1} find team index:{2}  unit pos:{3}", position, smallest,
                           chosen, point->second->UnitPos());
            }
        } else if (team->state == States().FreeNotReady() || team->state == States().StationNotReady()) {
            error = 2;
        } else {
            error = 3;
        }
    }
    int64_t seconds = 0;
    // Team indexes start at 1. The time is cut to whole seconds: a distance of 100 at speed 3
    // gives 33. A speed of 0 or less gives 0 instead of a division by zero.
    if (chosen >= 1) {
        const double speed = ExplorationDef::TeamMoveSpeed();
        seconds = speed > 0 ? static_cast<int64_t>(smallest / speed) : 0;
        D::I().Log(" minDistance:{0}  moveSpeed:{1}  use time:::{2}", smallest, speed, seconds);
    }
    D::I().Log("teamIndex:{0} error：{1} useTime:{2}", chosen, error, seconds);
    return {chosen, error, seconds};
}

// Stops at the first sick member. An id without an entity is logged and counts as healthy.
bool ExplorationMapMgr::IsWorkerSick(int teamIndex) const
{
    Worker::WorkerMgr& workers = Worker::WorkerMgr::I();
    for (const int64_t id : ExplorationMgr::I().GetAllTeamWorkers(teamIndex)) {
        if (!workers.GetWorkerEntity(id)) {
            D::I().Log("worker id:{0} not exist.", id);
        } else if (workers.IsSick(id)) {
            return true;
        }
    }
    return false;
}

// A sailing team is where its march has carried it, which runs ahead of the position last sent by
// the server. A team that is not sailing, or has no march yet, stands at the server's position,
// and an unknown team at the map centre.
Vector3 ExplorationMapMgr::GetExplorationTeamPos(int teamIndex) const
{
    const auto& teams = ExplorationMgr::I().GetAllExplorationTeamDict();
    const auto team = teams.find(teamIndex);
    if (team == teams.end()) {
        return ExplorationDef::ExplorationMap_Center();
    }
    const bool isSailing = team->second->state == States().Goto() || team->second->state == States().Return();
    if (const auto march = m_MarchData.find(teamIndex); isSailing && march != m_MarchData.end()) {
        return march->second->curPos();
    }
    return ExplorationDef::ConvertCood(team->second->pos);
}

// Logs an error when there is no march; FindTeamMarchData is the quiet variant for callers to whom
// that is normal. The pointer belongs to m_MarchData and dangles once RecycleMarchData has run for
// the team.
ExplorationTeamMarchData* ExplorationMapMgr::GetTeamMarchData(int teamIndex)
{
    ExplorationTeamMarchData* march = FindTeamMarchData(teamIndex);
    if (!march) {
        D::I().Error("Exploartion Team index:{0} not exist.Please check", teamIndex);
    }
    return march;
}

ExplorationTeamMarchData* ExplorationMapMgr::FindTeamMarchData(int teamIndex)
{
    const auto found = m_MarchData.find(teamIndex);
    return found == m_MarchData.end() ? nullptr : found->second.get();
}

// ---- Boats

void ExplorationMapMgr::InitExploartionTeamModel()
{
    // A root already in the scene is reused, so that no second one of the same name appears.
    // ReleaseVisit destroys it in either case.
    m_TeamBoatRoot = engine::SceneManager::FindActive(ExplorationDef::ExplorationTeamGoRoot);
    if (!m_TeamBoatRoot) {
        m_TeamBoatRoot = Node::Create(ExplorationDef::ExplorationTeamGoRoot);
    }
    m_teamModleTrans.clear();
    for (int index = 1; index <= ExplorationDef::MaxTeamNum(); ++index) {
        LoadBoat(index, m_Visit.Token());
    }
}

// The token is taken by value because the coroutine goes on after its caller has returned.
engine::Task<> ExplorationMapMgr::LoadBoat(int teamIndex, engine::CancellationToken visit)
{
    const std::string path =
        QEL::ToDisplayKeyAssetPath(ExplorationDef::TeamIcon(teamIndex), QEL::DisplayKeyType::Prefab);
    const Ref<Node> boat = co_await QEL::ResourceMgr::LoadGameObjectAsync(path);
    // The visit may have ended during the load. Nothing owns the boat yet at this point, so it has
    // to be destroyed here or it would stay in the scene.
    if (visit.IsCancelled() || !m_TeamBoatRoot) {
        if (boat) {
            engine::Destroy(boat);
        }
        co_return;
    }
    if (!boat) {
        co_return;
    }
    m_teamModleTrans[teamIndex] = std::make_unique<ExplorationTeamModel>(boat, m_TeamBoatRoot);
    // A team placed before its boat arrived is placed again.
    if (m_HasMapInfo) {
        const auto& teams = ExplorationMgr::I().GetAllExplorationTeamDict();
        // A team in FreeNotReady shows no boat, the same rule as in InitTeamMarchState.
        if (const auto team = teams.find(teamIndex);
            team != teams.end() && team->second->state != States().FreeNotReady()) {
            const bool isSailing = m_MarchData.contains(teamIndex);
            SetTeamBoatPos(teamIndex, GetExplorationTeamPos(teamIndex), true);
            SetTeamBoatMoving(teamIndex, isSailing);
            // ReadyMarch turns the boat only once per march. If it ran while the boat was still
            // loading, the turn was lost and is made up here; if it has not run yet, it will do
            // the turning itself.
            if (const ExplorationTeamMarchData* march = FindTeamMarchData(teamIndex); march && march->IsReady) {
                SetTeamBoatQuaternion(teamIndex, Quaternion::LookRotation(march->StartPos - march->EndPos));
            }
        }
    }
}

// Gives null while the boat is still loading or after its load failed.
const ExplorationTeamModel* ExplorationMapMgr::TeamModel(int teamIndex) const
{
    const auto found = m_teamModleTrans.find(teamIndex);
    return found == m_teamModleTrans.end() ? nullptr : found->second.get();
}

// A call for a boat that has not arrived is dropped silently; LoadBoat then places the boat from
// the team's state at that time.
void ExplorationMapMgr::SetTeamBoatPos(int teamIndex, Vector3 position, bool isShow)
{
    if (const auto found = m_teamModleTrans.find(teamIndex); found != m_teamModleTrans.end()) {
        found->second->SetModelPos(position, isShow);
    }
}

void ExplorationMapMgr::SetTeamBoatQuaternion(int teamIndex, Quaternion rotation)
{
    if (const auto found = m_teamModleTrans.find(teamIndex); found != m_teamModleTrans.end()) {
        found->second->SetQuaternion(rotation);
    }
}

void ExplorationMapMgr::SetTeamBoatMoving(int teamIndex, bool isMoving)
{
    if (const auto found = m_teamModleTrans.find(teamIndex); found != m_teamModleTrans.end()) {
        found->second->HideOrShowTailParticle(isMoving);
    }
}

void ExplorationMapMgr::FocusOnTeamBoat(int teamIndex, bool isFocus)
{
    if (const auto found = m_teamModleTrans.find(teamIndex); found != m_teamModleTrans.end()) {
        found->second->HideOrShowFocusParticle(isFocus);
    }
}

void ExplorationMapMgr::SetExplorationModelPos(int teamIndex)
{
    const auto boat = m_teamModleTrans.find(teamIndex);
    ExplorationTeamMarchData* march = FindTeamMarchData(teamIndex);
    if (boat != m_teamModleTrans.end() && march) {
        march->MarchToNextPos(*boat->second);
    }
}

// ---- Marches

void ExplorationMapMgr::UpdateOrAddTeamMarchData(const Ptr<ExplorationTroopInfo>& info, Vector3 start, Vector3 end,
                                                 int64_t startTimeStamp, int64_t endTimeStamp, float fromRadius,
                                                 float toRadius, bool isReturn)
{
    // The index operator inserts an empty pointer for a new team, which is filled at once, because
    // UpdateTeamMarch dereferences every entry without a test. An existing march is reused and
    // overwritten.
    std::unique_ptr<ExplorationTeamMarchData>& march = m_MarchData[info->troopIndex];
    if (!march) {
        march = std::make_unique<ExplorationTeamMarchData>();
    }
    march->setData(info->troopIndex, start, end, startTimeStamp, endTimeStamp, fromRadius, toRadius, isReturn);
}

void ExplorationMapMgr::ExploartionTeamMarchToTarget(const Ptr<ExplorationTroopInfo>& info, int64_t exploreUnitId)
{
    Ptr<ExplorationMarchLineData>& line = m_MarchLineData[info->troopIndex];
    if (!line) {
        line = New<ExplorationMarchLineData>();
    }
    // A negative id means the voyage home, which has no point to look up.
    if (exploreUnitId < 0 || m_ExplorationUnitInfos.contains(exploreUnitId)) {
        line->TeamIndex = info->troopIndex;
    } else {
        D::I().Error("探索点:{0}不存在,请确认该探索点是否已经被删除", exploreUnitId);
    }
}

// Releases the march and takes the line out of the city traffic before erasing either. Erasing
// invalidates iterators into both maps, so do not call this from a loop that walks them. Calling
// it for a team without a march does nothing.
void ExplorationMapMgr::RecycleMarchData(int teamIndex)
{
    if (const auto march = m_MarchData.find(teamIndex); march != m_MarchData.end()) {
        march->second->Release();
        m_MarchData.erase(march);
    }
    if (const auto line = m_MarchLineData.find(teamIndex); line != m_MarchLineData.end()) {
        City::CityTrafficMgr::I().RemoveTrafficActor(line->second);
        m_MarchLineData.erase(line);
    }
}

bool ExplorationMapMgr::ReadyMarch(int teamIndex)
{
    ExplorationTeamMarchData* march = FindTeamMarchData(teamIndex);
    // The flag makes the start run once per march. Without it each frame would put the boat back
    // at its start and begin the line and the sound again.
    if (!march || march->IsReady) {
        return true;
    }
    march->IsReady = true;
    SetTeamBoatPos(teamIndex, march->StartPos, true);
    // A line left from the team's previous march goes before the new one is drawn.
    ExplorationMarchLineDrawerMgr::I().HideMarchLine(teamIndex);
    ExplorationMarchLineDrawerMgr::I().CreateMarchLine(teamIndex, {march->LineEndPos, march->LineStartPos},
                                                       Config().ExplorationMarchLineMoveSpeed);
    // The direction runs from the end back to the start, so the boat's forward axis points away
    // from its goal: a voyage from x 0 to x 10 looks along -x. LoadBoat uses the same order, and
    // the two must agree.
    SetTeamBoatQuaternion(teamIndex, Quaternion::LookRotation(march->StartPos - march->EndPos));
    SetTeamBoatMoving(teamIndex, true);
    CameraFollowTeam(teamIndex);
    // The sound is tied to the boat's node, so a march that starts before its boat has loaded
    // plays none.
    if (const auto boat = m_teamModleTrans.find(teamIndex); boat != m_teamModleTrans.end()) {
        QEL::GameAudio::PlayEvent(kPaddleSound, boat->second->BoatGo());
    }
    return true;
}

// Starts, moves and finishes the marches. No frame time is passed on: each march works out its
// position from the data that setData gave it.
void ExplorationMapMgr::UpdateTeamMarch()
{
    if (m_MarchData.empty() || m_MarchLineData.empty()) {
        return;
    }
    for (const auto& [team, march] : m_MarchData) {
        if (!march->IsNeedMarch()) {
            continue;
        }
        ReadyMarch(team);
        SetExplorationModelPos(team);
        if (!march->IsReachEndPos()) {
            continue;
        }
        // Position and visibility are read while the march is still running; FinishMarch comes
        // after them so that it cannot affect either.
        const Vector3 position = GetExplorationTeamPos(team);
        const bool isShow = march->IsShowBoat();
        march->FinishMarch();
        FocusOnTeamBoat(team, false);
        SetTeamBoatPos(team, position, isShow);
        SetTeamBoatMoving(team, false);
        // Finished teams are only noted here, because erasing from m_MarchData inside this loop
        // would invalidate its iterator. The second loop recycles them.
        m_finishMarchTeamIndex.push_back(team);
        ExplorationMarchLineDrawerMgr::I().HideMarchLine(team);
        if (const auto boat = m_teamModleTrans.find(team); boat != m_teamModleTrans.end()) {
            QEL::GameAudio::StopEvent(kPaddleSound, boat->second->BoatGo());
        }
    }
    for (const int team : m_finishMarchTeamIndex) {
        RecycleMarchData(team);
    }
    m_finishMarchTeamIndex.clear();
}

void ExplorationMapMgr::InitMarchLineDrawer()
{
    ExplorationMarchLineDrawerMgr::I().Init();
}

// Ids start at 1; a smaller id or one without a row gives radius 0.
float ExplorationMapMgr::RadiusOfPosition(int posCfgId)
{
    if (posCfgId < 1) {
        return 0;
    }
    const Ptr<XCfg::ExplorationInitialPosition> row = Cfg::RowOrNone<XCfg::ExplorationInitialPosition>(posCfgId);
    return row ? static_cast<float>(row->Radius) : 0;
}

// Places every team once the map is known. A team under way gets a march rebuilt from the server's
// start and arrival times, so a voyage begun before the visit goes on from where it stands. The
// others are set down at their position with a bubble if their state calls for one.
void ExplorationMapMgr::InitTeamMarchState()
{
    const float cityRadius = Config().ExplorationMainCity_Radius;
    for (const auto& [index, team] : ExplorationMgr::I().GetAllExplorationTeamDict()) {
        const bool isGoto = team->state == States().Goto();
        const bool isReturn = team->state == States().Return();
        const Vector3 position = ExplorationDef::ConvertCood(team->pos);
        // A team marked as sailing but without a unit id gets no march and is set down like a
        // resting one.
        if ((isGoto || isReturn) && team->unitID >= 1) {
            if (isReturn) {
                UpdateOrAddTeamMarchData(team, position, ExplorationDef::ExplorationMap_Center(), team->startTime,
                                         team->arrivedTime, 0, cityRadius, true);
                ExploartionTeamMarchToTarget(team, -1);
                continue;
            }
            const auto point = m_ExplorationUnitInfos.find(team->unitID);
            // Without its point there is no end to sail to, so the boat is shown lying still at
            // its reported position.
            if (point == m_ExplorationUnitInfos.end()) {
                D::I().Error("Exploration Team {0} goto exploration unit id:{1} not exists in Exploration Unit "
                             "Maps,Please check server.",
                             index, team->unitID);
                SetTeamBoatPos(index, position, true);
                SetTeamBoatMoving(index, false);
                continue;
            }
            // The start radius applies only to a voyage that leaves from the city; one from
            // elsewhere starts at 0. The end radius comes from the target point's config row.
            UpdateOrAddTeamMarchData(team, position, point->second->UnitPos(), team->startTime, team->arrivedTime,
                                     ExplorationDef::IsInCity(team->pos) ? cityRadius : 0,
                                     RadiusOfPosition(point->second->PosCfgId()), false);
            ExploartionTeamMarchToTarget(team, team->unitID);
            continue;
        }
        if (team->state == States().FreeNotReady()) {
            continue;
        }
        SetTeamBoatPos(index, position, true);
        SetTeamBoatMoving(index, false);
        SetExplorationTeamBubble(index);
    }
}

void ExplorationMapMgr::ShowExploratioinTeam()
{
    for (const auto& [index, team] : ExplorationMgr::I().GetAllExplorationTeamDict()) {
        if (team->state == States().Goto()) {
            ExploartionTeamMarchToTarget(team, team->unitID);
        }
    }
}

// Turns one team state event into boat, march and bubble. The radius is saved first, even before
// the map has arrived, since a later voyage reads it. Sailing states then start a march, station
// states set the boat down, and the bubble is brought in line last.
void ExplorationMapMgr::OnExplorationTeamStateChange(const TEventExplorationTeamStateChange& event)
{
    const Ptr<ExplorationTroopInfo>& info = event.CurExplorationTeamInfo;
    if (!info) {
        return;
    }
    const int index = info->troopIndex;
    const float cityRadius = Config().ExplorationMainCity_Radius;
    const auto point = m_ExplorationUnitInfos.find(info->unitID);
    const bool isOnMap = point != m_ExplorationUnitInfos.end();
    // The saved radius is the one the next voyage leaves from. A free team lies in the city and
    // saves the city radius; a team hanging up at a point of radius 12 saves 12, and its next Goto
    // starts at 12.
    if (info->state == States().FreeReady() || info->state == States().FreeNotReady()) {
        ExplorationDef::SetExplorationTeamStartRadius(index, cityRadius);
    } else if (info->state == States().Storing() || info->state == States().Hangup()) {
        if (isOnMap) {
            const float radius = RadiusOfPosition(point->second->PosCfgId());
            ExplorationDef::SetExplorationTeamStartRadius(index, radius > 0 ? radius : 0);
        } else {
            D::I().Error("Unit id::{0} not exist.please check from server.", info->unitID);
        }
    }
    // Until the map has arrived there is nothing to sail on: its arrival places every team as it then stands.
    if (!m_HasMapInfo) {
        return;
    }
    const Vector3 start = ExplorationDef::ConvertCood(info->pos);
    if (info->state == States().Goto() || info->state == States().Return()) {
        Vector3 end;
        float fromRadius = 0;
        float toRadius = 0;
        int64_t target = -1;
        const bool isReturn = info->state == States().Return();
        if (!isReturn) {
            bool isStored = false;
            fromRadius = ExplorationDef::GetExplorationTeamStartRadius(index, isStored);
            // In the city the configured radius wins over the saved one, which may still belong to
            // a point the team has since left.
            if (ExplorationDef::IsInCity(info->pos)) {
                fromRadius = cityRadius;
            }
            if (!isOnMap) {
                D::I().Error("Exploration team target Unit id:{0} not exist.Please check it from server.",
                             info->unitID);
                return;
            }
            end = point->second->UnitPos();
            toRadius = RadiusOfPosition(point->second->PosCfgId());
            target = info->unitID;
        } else {
            // The team was called back on its way out. Dropping the old march also removes its
            // line, and the way home starts with a new march object instead of overwriting the one
            // in progress.
            if (event.LastTeamState == States().Goto()) {
                RecycleMarchData(index);
            }
            end = ExplorationDef::ExplorationMap_Center();
            toRadius = cityRadius;
        }
        SetTeamBoatPos(index, start, true);
        SetTeamBoatMoving(index, true);
        UpdateOrAddTeamMarchData(info, start, end, info->startTime, info->arrivedTime, fromRadius, toRadius, isReturn);
        ExploartionTeamMarchToTarget(info, target);
    } else if (info->state == States().StationReady() || info->state == States().StationNotReady()) {
        SetTeamBoatPos(index, start, true);
        SetTeamBoatMoving(index, false);
    }
    SetExplorationTeamBubble(index);
}

// A press anywhere on the screen clears the focus effect from every boat, not only from the one
// that was focused.
void ExplorationMapMgr::UpdateHideBoatFocus()
{
    if (m_teamModleTrans.empty() || !IsPressedThisFrame()) {
        return;
    }
    for (const auto& [team, boat] : m_teamModleTrans) {
        boat->HideOrShowFocusParticle(false);
    }
}

bool ExplorationMapMgr::IsPressedThisFrame()
{
    if (engine::Input::GetMouseButtonDown(0)) {
        return true;
    }
    if (engine::Input::TouchCount() < 1) {
        return false;
    }
    // Only the first finger counts. Moved is accepted as well as Began, so a drag keeps reporting
    // a press, whereas a finger that rests or lifts does not.
    const engine::TouchPhase phase = engine::Input::GetTouch(0).Phase;
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved;
}

// ---- Team bubbles

void ExplorationMapMgr::SetExplorationTeamBubble(int teamIndex)
{
    const auto& teams = ExplorationMgr::I().GetAllExplorationTeamDict();
    const auto team = teams.find(teamIndex);
    const int32_t state = team == teams.end() ? 0 : team->second->state;
    // Only a stationed or hanging team has a bubble. In other states, Storing included, an open
    // bubble is closed and its id forgotten, so calling this after any state change is enough.
    if (state != States().StationNotReady() && state != States().StationReady() && state != States().Hangup()) {
        if (const auto bubble = m_teamBubbleCtrls.find(teamIndex); bubble != m_teamBubbleCtrls.end()) {
            UnifyWidgetMgr::I().Close(bubble->second);
            m_teamBubbleCtrls.erase(bubble);
        }
        return;
    }
    const auto offset = static_cast<float>(Config().ExplorationTeamBubbleOffset_Y);
    const Vector3 position = ExplorationDef::ConvertCood(team->second->pos) +
                             Vector3::Up * (IsTeamStationHangUpUnit(teamIndex) ? -offset : offset);
    OpenTeamBubble(teamIndex, GetTeamTxt(state), position);
}

void ExplorationMapMgr::OpenTeamBubble(int teamIndex, const std::string& text, Vector3 position)
{
    const Ptr<UnifyTxtBubble::Para> para = New<UnifyTxtBubble::Para>();
    para->Txt = text;
    const int64_t id = UnifyWidgetMgr::I().Open<UnifyTxtBubble>(
        position, std::string(WidgetRgsConf::StyleExplorationTeam), para, WidgetCategory::Exploration);
    // The old bubble has to be closed before its id is overwritten, because the map is the only
    // place here that remembers it and ReleaseVisit could no longer find it.
    if (const auto old = m_teamBubbleCtrls.find(teamIndex); old != m_teamBubbleCtrls.end()) {
        UnifyWidgetMgr::I().Close(old->second);
    }
    m_teamBubbleCtrls[teamIndex] = id;
}

// Uses the same text keys as ExplorationDef::GetExplorationTeamStateLangkey, but only for the
// states of a team lying at a point; the rest give an empty string.
std::string ExplorationMapMgr::GetTeamTxt(int teamState)
{
    if (teamState == States().Storing()) {
        return "<color=#fac44b>" + QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_06") + "</color>";
    }
    if (teamState == States().Hangup()) {
        return QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_05");
    }
    if (teamState == States().StationReady() || teamState == States().StationNotReady()) {
        return QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_03");
    }
    return {};
}

// Tells whether a stationed team lies on a hang-up point whose bubble is showing. It compares the
// server's own coordinates for equality on both axes, so a point one unit away does not match. A
// team without a position never matches, although ConvertCood would place it at the centre.
bool ExplorationMapMgr::IsTeamStationHangUpUnit(int teamIndex) const
{
    const auto& teams = ExplorationMgr::I().GetAllExplorationTeamDict();
    const auto team = teams.find(teamIndex);
    if (team == teams.end() || !team->second->pos ||
        (team->second->state != States().StationReady() && team->second->state != States().StationNotReady())) {
        return false;
    }
    for (const auto& [id, point] : m_ExplorationUnitInfos) {
        const Ptr<cspb::Coord> coord = point->Coord();
        if (point->IsShowBubble() && point->IsHangUpUnit() && coord && coord->X == team->second->pos->X &&
            coord->Z == team->second->pos->Z) {
            return true;
        }
    }
    return false;
}

} // namespace Q7::ScriptGame::Exploration
