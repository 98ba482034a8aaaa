#include "game/storm/StormGameUtil.h"

#include "config/store/FromTables.h"
#include "config/tables/storm.h"
#include "core/resource/ResourceMgr.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/DropAttack.h"
#include "game/storm/FloatAttack.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/StormGameBuildingListCfg.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/ThunderAttack.h"
#include "game/storm/TornadoAttack.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Q7::ScriptGame::StormGame::StormGameUtil {
namespace {

using XCfg::StormGameAttackType;

// The implementations serve every game of the process, so they are made once and never freed.
struct AttackMap
{
    ThunderAttack ThunderSmall;
    ThunderAttack ThunderBig;
    Ptr<TornadoAttack> Waterspout = New<TornadoAttack>();
    ThunderAttack Wave;
    Ptr<FloatAttack> HitWater = New<FloatAttack>();
    DropAttack HitSky;
    std::map<int32_t, IAttack*> ByType;

    AttackMap()
    {
        const StormGameAttackType& types = StormGameAttackType::I();
        for (const auto& [type, attack] : std::initializer_list<std::pair<int32_t, IAttack*>>{
                 {types.ThunderSmall(), &ThunderSmall},
                 {types.ThunderBig(), &ThunderBig},
                 {types.Waterspout(), Waterspout.Get()},
                 {types.Wave(), &Wave},
                 {types.HitWater(), HitWater.Get()},
                 {types.HitSky(), &HitSky},
             }) {
            if (!ByType.emplace(type, attack).second) {
                throw std::logic_error("the storm's attack types must be distinct");
            }
        }
    }
};

// A footprint along the sweep axis A and the other axis B.
struct Span
{
    int32_t AMin = 0;
    int32_t AMax = 0;
    int32_t BMin = 0;
    int32_t BMax = 0;
};

Span SpanOf(int64_t id, bool isYAxis)
{
    const ITarget* target = StormTargets::Find(id);
    const RectInt rect = target ? target->TargetRect() : RectInt();
    return isYAxis ? Span{rect.y, rect.y + rect.height, rect.x, rect.x + rect.width}
                   : Span{rect.x, rect.x + rect.width, rect.y, rect.y + rect.height};
}

/// One side of the sweep of `ProcessOutsideAxis`: the building that reaches furthest out on the other axis, to the low
/// side or to the high side, among the footprints that overlap it on the swept axis.
struct OutsideEdge
{
    using Entry = std::pair<int64_t, Span>;

    OutsideEdge(const Entry& first, bool isHigh)
        : IsHigh(isHigh), Building(first), Extender(first), End(first.second.AMax)
    {}

    /// Takes the next footprint in the order of the sweep; a building that no later footprint can pass is kept.
    void Step(const Entry& target, OrderedSet<int64_t>& result)
    {
        const int32_t begin = target.second.AMin;
        const int32_t end = target.second.AMax;
        if (begin >= End) {
            result.insert(Building.first);
            Building = Extender = target;
            End = end;
            return;
        }
        if (begin >= Building.second.AMax) {
            result.insert(Building.first);
            Building = Extender;
        }
        if (IsFurther(ReachOf(target), ReachOf(Building))) {
            Building = target;
            if (end > End) {
                Extender = target;
                End = end;
            }
        }
    }

    int32_t ReachOf(const Entry& entry) const { return IsHigh ? entry.second.BMax : entry.second.BMin; }
    bool IsFurther(int32_t reach, int32_t than) const { return IsHigh ? reach > than : reach < than; }

    bool IsHigh;
    /// The building furthest out so far.
    Entry Building;
    /// The footprint of the stretch that ends last, which takes over once `Building` has ended.
    Entry Extender;
    int32_t End;
};

} // namespace

const std::string ConfigPath = "Assets/Q7/Res/Config/StormGame/";

Ptr<StormGameBuildingListCfg> GetStormBuildingCfg(const std::string& name)
{
    return ResourceMgr::LoadResource<StormGameBuildingListCfg>(ConfigPath + name + ".asset");
}

namespace {

std::map<int32_t, Ptr<XCfg::StormGameBuilding>> StormBuildingsByKind()
{
    std::map<int32_t, Ptr<XCfg::StormGameBuilding>> rows;
    XCfg::StormGameBuilding::I().Foreach([&](const Ptr<XCfg::StormGameBuilding>& row) { rows[row->BuildingID] = row; });
    return rows;
}

std::vector<Ptr<XCfg::StormGameAttack>> AttacksStrongestFirst()
{
    std::vector<Ptr<XCfg::StormGameAttack>> rows = XCfg::StormGameAttack::I().All();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->AttackLvl > b->AttackLvl; });
    return rows;
}

} // namespace

Ptr<XCfg::StormGameBuilding> GetStormBuildingByBuildingCfgId(int buildingCfgId)
{
    const auto& byKind = Cfg::FromTables<&StormBuildingsByKind>("StormGame.BuildingsByKind");
    const auto found = byKind.find(buildingCfgId);
    return found == byKind.end() ? nullptr : found->second;
}

int RepairWorkerOf(int buildingCfgId)
{
    const Ptr<XCfg::StormGameBuilding> row = GetStormBuildingByBuildingCfgId(buildingCfgId);
    return row ? row->RepairWorker : 1;
}

const std::vector<Ptr<XCfg::StormGameAttack>>& GetSortedAttacks()
{
    return Cfg::FromTables<&AttacksStrongestFirst>("StormGame.AttacksStrongestFirst");
}

const std::map<int32_t, IAttack*>& StormGameAttackMap()
{
    static const AttackMap* const map = new AttackMap();
    return map->ByType;
}

bool IsAttackTypeUnique(int type)
{
    const StormGameAttackType& types = StormGameAttackType::I();
    return type == types.Waterspout() || type == types.Wave();
}

void FetchOutsideTargets(const TargetList& targets, OrderedSet<int64_t>& result)
{
    if (targets.empty()) {
        return;
    }
    ProcessOutsideAxis(targets, result, false);
    ProcessOutsideAxis(targets, result, true);
}

// Sweeps the footprints in the order of their corner on one axis. Each stretch of overlapping footprints gives its
// lowest and its highest building on the other axis; a candidate that ends before the next footprint begins is kept
// and the widest one of the stretch takes over.
void ProcessOutsideAxis(const TargetList& targets, OrderedSet<int64_t>& result, bool isYAxis)
{
    std::vector<std::pair<int64_t, Span>> sorted;
    for (const int64_t id : targets) {
        sorted.emplace_back(id, SpanOf(id, isYAxis));
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.AMin < b.second.AMin; });
    OutsideEdge low(sorted.front(), false);
    OutsideEdge high(sorted.front(), true);
    for (size_t i = 1; i < sorted.size(); ++i) {
        low.Step(sorted[i], result);
        high.Step(sorted[i], result);
    }
    result.insert(high.Building.first);
    result.insert(low.Building.first);
}

Vector3 CalculateCenter(const TargetList& targets)
{
    float x = 0;
    float z = 0;
    int count = 0;
    for (const int64_t id : targets) {
        if (const ITarget* target = StormTargets::Find(id)) {
            const Vector3 pos = target->TargetPos();
            x += pos.x;
            z += pos.z;
            ++count;
        }
    }
    return count == 0 ? Vector3() : Vector3(x / static_cast<float>(count), 0, z / static_cast<float>(count));
}

bool GetRepairState(const IAttackTarget& target, RepairState& state)
{
    state = RepairState::Intact;
    const auto* repairable = dynamic_cast<const IRepairTarget*>(&target);
    const Ptr<RepairSystem> repairs = StormGamePlayModule::I().RepairSystem;
    return repairable && repairs && repairs->GetTargetState(repairable->TargetId(), state);
}

Vector3 TurnAboutUp(Vector3 vector, float degrees)
{
    // Left-handed, y up: a positive angle turns +z towards +x.
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    return {vector.x * cos + vector.z * sin, vector.y, vector.z * cos - vector.x * sin};
}

Vector3 RandomDirection(Vector3 from, float spread)
{
    if (from.x * from.x + from.y * from.y + from.z * from.z < std::numeric_limits<float>::denorm_min()) {
        return TurnAboutUp({0, 0, 1}, LRandom::GetRandom(0.0F, 360.0F));
    }
    const float length = std::sqrt(from.x * from.x + from.y * from.y + from.z * from.z);
    const Vector3 unit = length > 0.00001F ? from / length : Vector3();
    return TurnAboutUp(unit, LRandom::GetRandom(-spread, spread));
}

} // namespace Q7::ScriptGame::StormGame::StormGameUtil
