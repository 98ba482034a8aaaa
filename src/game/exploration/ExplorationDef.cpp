/*
 * Answers the questions that the exploration code shares, from config tables, preferences and the
 * worker and exploration managers. The class keeps no state of its own: what has to outlast a
 * call, such as a team's start radius or the silenced hint, lives in Preferences under string
 * keys. Positions lie on the sea plane, so a config Vector2 or a server coordinate becomes a
 * Vector3 with height 0 and its second axis in z.
 */
#include "game/exploration/ExplorationDef.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buffs.h"
#include "config/tables/constants.h"
#include "config/tables/exploration.h"
#include "config/tables/workers.h"
#include "core/localization/LocalizationMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/TimeUtil.h"
#include "engine/platform/Preferences.h"
#include "game/city/worker/LCityWorker.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/management/BuffMgr.h"
#include "game/workers/WorkerMgr.h"
#include "protocol/messages/base.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame::Exploration {
namespace {

using engine::Preferences;

const ExplorationConfig& Config()
{
    return QEL::SingletonConfig<ExplorationConfig>::OrDefaults();
}

// Each team has its own key: team 2 gives "ExplorationTeam_2_Start_Radius". A changed pattern
// would orphan the radii already saved on a device.
std::string StartRadiusKey(int teamIndex)
{
    return Format("ExplorationTeam_{0}_Start_Radius", teamIndex);
}

// A worker without a config row counts as quality 0, so GetIdleSortWorkers puts it ahead of
// workers with a positive quality.
int32_t QualityOf(const Ptr<City::LCityWorker>& worker)
{
    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(worker->CfgID());
    return row ? row->Quality : 0;
}

// Takes two lookups, from the worker's row to its occupation and from there to the priority row. A
// gap in either, or an occupation of 0 or less, gives priority 0.
int32_t PriorityOf(const Ptr<City::LCityWorker>& worker)
{
    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(worker->CfgID());
    const int32_t occupation = row ? row->Occupation : 0;
    if (occupation <= 0) {
        return 0;
    }
    const Ptr<XCfg::OccupationPriority> priority = ConfigUtil::GetOccupationPriorityRow(occupation);
    return priority ? priority->Priority : 0;
}

std::string Coloured(std::string_view colour, const std::string& key)
{
    return Format("<color={0}>{1}</color>", colour, QEL::LocalizationMgr::Get(key));
}

} // namespace

Vector3 ExplorationDef::ExplorationMap_Center()
{
    const Vector2 centre = Config().ExplorationMapCenter;
    return {centre.x, 0, centre.y};
}

Vector3 ExplorationDef::ConvertCood(const Ptr<cspb::Coord>& coord)
{
    // Zero is a valid axis value: (0, 5) becomes the point (0, 0, 5), while (-1, 5) falls back to
    // the map centre.
    if (coord && coord->X >= 0 && coord->Z >= 0) {
        return {static_cast<float>(coord->X), 0, static_cast<float>(coord->Z)};
    }
    return ExplorationMap_Center();
}

// Height is ignored. The tolerance absorbs float rounding, so the position has to be the centre
// itself and not merely near the city.
bool ExplorationDef::IsInCity(Vector3 position)
{
    constexpr float kTolerance = 1e-4F;
    const Vector2 centre = Config().ExplorationMapCenter;
    return std::abs(position.x - centre.x) < kTolerance && std::abs(position.z - centre.y) < kTolerance;
}

// A null coordinate is not in the city, although ConvertCood would place it at the centre; test
// before converting where the difference matters.
bool ExplorationDef::IsInCity(const Ptr<cspb::Coord>& coord)
{
    return coord && IsInCity(Vector3{static_cast<float>(coord->X), 0, static_cast<float>(coord->Z)});
}

void ExplorationDef::SetExplorationTeamStartRadius(int teamIndex, float radius)
{
    Preferences::SetFloat(StartRadiusKey(teamIndex), radius);
}

// The flag tells a saved radius of 0 from none saved, since the returned value is 0 in both cases.
float ExplorationDef::GetExplorationTeamStartRadius(int teamIndex, bool& isExistTeam)
{
    const std::string key = StartRadiusKey(teamIndex);
    isExistTeam = Preferences::HasKey(key);
    return Preferences::GetFloat(key, 0);
}

int ExplorationDef::MaxTeamNum()
{
    return XCfg::ConstCommon::I().ExplorationTroopNum();
}

// The flat bonus is added before the percentage applies, and the configured speed is in
// ten-thousandths. A base of 20000 with a bonus of 5000 and 0.2 gives 25000 * 1.2 / 10000, about 3
// units per second.
double ExplorationDef::TeamMoveSpeed()
{
    const BuffValue buff = BuffMgr::I().GetBuffValue(XCfg::BuffProperty::I().ExplorationHangupAdd());
    const double flat = static_cast<double>(buff.Abs) + XCfg::ConstCommon::I().ExplorationTroopSpeed();
    const float ratio = 1.0F + buff.Pct;
    return flat * ratio / 10000.0;
}

int32_t ExplorationDef::TeamIcon(int teamId)
{
    switch (teamId) {
    case 1:
        return Config().ExplorationTeam1Icon_DisplayKey;
    case 2:
        return Config().ExplorationTeam2Icon_DisplayKey;
    default:
        return Config().ExplorationTeam3Icon_DisplayKey;
    }
}

int32_t ExplorationDef::GetTeamIcon(int /*teamId*/)
{
    return Config().ExplorationTeam1Icon_DisplayKey;
}

std::string ExplorationDef::GetExplorationTeamStateLangkey(int state, int teamId)
{
    const XCfg::ExplorationTroopState& states = XCfg::ExplorationTroopState::I();
    if (state == states.Goto()) {
        return QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_01");
    }
    // Only a crew that is free and ready is checked for sickness; a sick member replaces the ready
    // text with a coloured warning.
    if (state == states.FreeReady()) {
        return IsHasWorkerSick(teamId) ? Coloured("#ff5c30", "LC_EXPLORE_exploration_team_state_07")
                                       : QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_02");
    }
    if (state == states.FreeNotReady()) {
        return QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_08");
    }
    if (state == states.StationNotReady() || state == states.StationReady()) {
        return QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_03");
    }
    if (state == states.Return()) {
        return QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_04");
    }
    if (state == states.Hangup()) {
        return QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_team_state_05");
    }
    if (state == states.Storing()) {
        return Coloured("#fac44b", "LC_EXPLORE_exploration_team_state_06");
    }
    return {};
}

bool ExplorationDef::IsHasWorkerSick(int teamId)
{
    Worker::WorkerMgr& workers = Worker::WorkerMgr::I();
    return std::ranges::any_of(ExplorationMgr::I().GetAllTeamWorkers(teamId),
                               [&](int64_t id) { return workers.GetWorkerEntity(id) && workers.IsSick(id); });
}

std::vector<int64_t> ExplorationDef::GetIdleSortWorkers()
{
    std::vector<Ptr<City::LCityWorker>> free = Worker::WorkerMgr::I().GetAllFreeWorker();
    // Quality ascends while priority descends: workers of (quality, priority) (3, 9), (1, 5), (1,
    // 9) come out as (1, 9), (1, 5), (3, 9). The stable sort keeps full ties in the order in which
    // WorkerMgr listed them.
    std::ranges::stable_sort(free, [](const Ptr<City::LCityWorker>& left, const Ptr<City::LCityWorker>& right) {
        const int32_t leftQuality = QualityOf(left);
        const int32_t rightQuality = QualityOf(right);
        if (leftQuality != rightQuality) {
            return leftQuality < rightQuality;
        }
        return PriorityOf(left) > PriorityOf(right);
    });
    std::vector<int64_t> ids;
    ids.reserve(free.size());
    for (const Ptr<City::LCityWorker>& worker : free) {
        ids.push_back(worker->ID());
    }
    return ids;
}

bool ExplorationDef::IsTodayNeedHint()
{
    const std::string silenced = Preferences::GetString(HintWorkerDispatch);
    if (silenced.empty()) {
        return true;
    }
    // Text that does not parse becomes time 0, which falls on another day, so a damaged entry
    // brings the hint back instead of silencing it.
    return !QEL::TimeUtil::IsSameDay(ParseOr<int64_t>(silenced, 0), QEL::TimeUtil::GetUtcTime());
}

} // namespace Q7::ScriptGame::Exploration
