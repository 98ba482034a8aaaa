/*
 * Holds the buffs granted by the server in two maps keyed by instance id, one for the player and
 * one for workers, and adds them up by property. Notifications fill and empty the maps between
 * Init and DeInit, and each query walks them again through Sum, so no total can go stale. Designer
 * rows, cached by BuffCfg, decide which properties a buff touches and whether it counts as a
 * percentage or an amount. The functions ending in ByCfg, and GetBuildingBuffValueById, bypass the
 * maps and read bonuses from the tables. BuffUtils combines and formats the results.
 */
#include "game/management/BuffMgr.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buffs.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/log/D.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/BuildingUtils.h"
#include "game/management/CityQuery.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player_info.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {
namespace {

// False for an empty row too, so a buff without a row is formatted as a plain amount.
bool IsPct(const Ptr<XCfg::Buff>& row)
{
    return row && row->ValueType == XCfg::BuffValueType::I().Pct();
}

} // namespace

void BuffMgr::Init()
{
    MessageMgr::RegisterMsg(this, &BuffMgr::OnBuffNtf);
    MessageMgr::RegisterMsg(this, &BuffMgr::OnBuffDeleteNtf);
}

void BuffMgr::DeInit()
{
    // Comes before the clears, so that no later notification fills the maps again for the next
    // account.
    MessageMgr::UnregisterMsg(this);
    m_PlayerBuff.clear();
    m_WorkerBuff.clear();
    m_BuffRows.clear();
}

// Const for callers, although it fills the mutable cache on first use.
Ptr<XCfg::Buff> BuffMgr::BuffCfg(std::int32_t buffId) const
{
    // Tests whether the id was looked up before, not whether it had a row: an empty result is
    // cached as well, so a missing row costs one table lookup.
    if (const Ptr<XCfg::Buff>* held = m_BuffRows.Find(buffId)) {
        return *held;
    }
    Ptr<XCfg::Buff> row = Cfg::RowOrNone<XCfg::Buff>(buffId);
    m_BuffRows[buffId] = row;
    return row;
}

void BuffMgr::OnBuffNtf(const cspb::BuffNtf& ntf)
{
    for (const Ptr<cspb::Buff>& buff : ntf.buffs) {
        switch (buff->toTyp) {
        case cspb::BuffToTyp::ToTypePlayer:
            // A buff sent again replaces its older self. If id 7 comes with 500 and later with
            // 800, sums count 800, not 1300.
            m_PlayerBuff.insert_or_assign(buff->ID, buff);
            break;
        case cspb::BuffToTyp::ToTypeWorker:
            m_WorkerBuff.insert_or_assign(buff->ID, buff);
            break;
        // Buffs for other kinds of targets are dropped and appear in no sum.
        default:
            break;
        }
    }
}

void BuffMgr::OnBuffDeleteNtf(const cspb::BuffDeleteNtf& ntf)
{
    // An ended instance may have been a worker's as well as the player's.
    for (const std::int64_t id : ntf.ids) {
        m_PlayerBuff.erase(id);
        m_WorkerBuff.erase(id);
    }
}

// Example: two percentage buffs of 500 and 250 and an absolute one of 30, all on the asked
// property, give Pct 0.075 and Abs 30.
BuffValue BuffMgr::Sum(const OrderedMap<std::int64_t, Ptr<cspb::Buff>>& buffs, std::int32_t buffProp,
                       const std::vector<std::int64_t>* workers)
{
    // Pct starts at the smallest positive float, so a sum without percentage buffs is not exactly
    // 0 and should not be compared with 0. The first ordinary share swallows the start in
    // rounding.
    BuffValue value{.Abs = 0, .Pct = kPctStart};
    const std::int32_t pct = XCfg::BuffValueType::I().Pct();
    const std::int32_t abs = XCfg::BuffValueType::I().Abs();
    for (const auto& [id, buff] : buffs) {
        const Ptr<XCfg::Buff> row = BuffMgr::I().BuffCfg(buff->cfgID);
        // One buff without a row does not spoil the sum: it is logged and the rest still count.
        if (!row) {
            D::Error("Find buff config failed! cfgID = {0}", buff->cfgID);
            continue;
        }
        // A row can list several properties, and its buff counts in full for each of them.
        if (std::ranges::find(row->Properties, buffProp) == row->Properties.end()) {
            continue;
        }
        // A null list means no filter, while an empty list lets no buff through. A worker listed
        // twice still counts once, because the loop runs over buffs.
        if (workers && std::ranges::find(*workers, buff->toID) == workers->end()) {
            continue;
        }
        // Percentages arrive in ten-thousandths, so 500 adds 0.05. A kind that is neither of the
        // two adds nothing.
        if (row->ValueType == pct) {
            value.Pct += static_cast<float>(buff->value) * BuffUtils::Inv10000;
        } else if (row->ValueType == abs) {
            value.Abs += buff->value;
        }
    }
    return value;
}

BuffValue BuffMgr::GetPlayerBuffValue(std::int32_t buffProp) const
{
    return Sum(m_PlayerBuff, buffProp, nullptr);
}

BuffValue BuffMgr::GetWorkerBuffValue(std::int32_t buffProp, const std::vector<std::int64_t>* workers) const
{
    return Sum(m_WorkerBuff, buffProp, workers);
}

BuffValue BuffMgr::GetWorkerBuffValue(std::int32_t buffProp, std::int64_t workerId) const
{
    // Sum reads the list only during the call, so a local one is enough.
    const std::vector<std::int64_t> one{workerId};
    return GetWorkerBuffValue(buffProp, &one);
}

BuffValue BuffMgr::GetBuffValue(std::int32_t buffProp) const
{
    // The nullptr selects the overload with the list and asks for all workers.
    return BuffUtils::AddBuffValue(GetPlayerBuffValue(buffProp), GetWorkerBuffValue(buffProp, nullptr));
}

BuffValue BuffMgr::GetBuffValue(std::int32_t buffProp, const std::vector<std::int64_t>& filter) const
{
    // With an empty filter only the player's buffs remain.
    return BuffUtils::AddBuffValue(GetPlayerBuffValue(buffProp), GetWorkerBuffValue(buffProp, &filter));
}

std::int64_t BuffMgr::GetBuildPropertyValueByCfg(std::int32_t buffId, std::int64_t buildId) const
{
    const std::optional<CityBuildingInfo> building = CityQuery::Get().Building(buildId);
    if (!building) {
        return 0;
    }
    const Ptr<XCfg::BuildingLevel> level = BuildingUtils::GetCurrentLevelCfg(*building);
    if (!level) {
        return 0;
    }
    // The first entry with this id wins; a second one would not be added.
    const auto found = std::ranges::find(level->WorkerPropertyAdd, buffId, &XCfg::BuffBaseArgs::Id);
    return found == level->WorkerPropertyAdd.end() ? 0 : found->Val;
}

std::int64_t BuffMgr::GetWorkerBuffValueByCfg(std::int32_t buffId, std::int64_t workerId) const
{
    const std::int32_t cfgId = CityQuery::Get().WorkerCfgId(workerId);
    // Get runs only for a row known to exist; an id of 0 counts as no worker.
    if (cfgId == 0 || !XCfg::Worker::I().Contains(cfgId)) {
        return 0;
    }
    const Ptr<XCfg::Worker> row = XCfg::Worker::I().Get(cfgId);
    const auto found = std::ranges::find(row->Buffs, buffId, &XCfg::BuffArgs::Id);
    return found == row->Buffs.end() ? 0 : found->Val;
}

std::int64_t BuffMgr::GetBuildingBuffValueById(std::int32_t buffId, const std::vector<std::int64_t>& workerId,
                                               std::int64_t buildId) const
{
    // With a building bonus of 200 and three workers whose own bonuses are 50, 0 and 100, the
    // result is 200 * 3 + 150 = 750. A worker listed twice counts twice. The cast keeps the
    // product signed, so a negative bonus stays negative.
    std::int64_t result = GetBuildPropertyValueByCfg(buffId, buildId) * static_cast<std::int64_t>(workerId.size());
    for (const std::int64_t worker : workerId) {
        result += GetWorkerBuffValueByCfg(buffId, worker);
    }
    return result;
}

std::string BuffMgr::GetBuffName(std::int32_t buffId) const
{
    const Ptr<XCfg::Buff> row = BuffMgr::I().BuffCfg(buffId);
    return row ? I18nUtils::ToLocalization(row->Name, row) : std::string();
}

std::string BuffMgr::FormatBuffValue(std::int32_t buffId, float buffValue) const
{
    if (IsPct(BuffMgr::I().BuffCfg(buffId))) {
        // The raw value is in ten-thousandths, so 500 becomes 5 percent.
        return Format("+{0}%", buffValue * 0.01F);
    }
    return Format("+{0}", buffValue);
}

namespace BuffUtils {

BuffValue AddBuffValue(const BuffValue& a, const BuffValue& b)
{
    return {.Abs = a.Abs + b.Abs, .Pct = a.Pct + b.Pct};
}

BuffValue AddBuffValue(const BuffValue& value, std::int32_t buffCfgId, std::int64_t value1)
{
    const Ptr<XCfg::Buff> row = BuffMgr::I().BuffCfg(buffCfgId);
    if (!row) {
        return value;
    }
    // Adding 250 to a Pct of 0.05 gives 0.075, and Abs stays as it was.
    if (IsPct(row)) {
        return {.Abs = value.Abs, .Pct = value.Pct + (static_cast<float>(value1) * BuffUtils::Inv10000)};
    }
    return {.Abs = value.Abs + value1, .Pct = value.Pct};
}

// `buffId` only chooses between percent and amount; the number itself is the worker's sum for
// `buffProp`.
std::string GetWorkerBuffFormatValue(std::int32_t buffId, std::int32_t buffProp, std::int64_t workerId)
{
    const BuffValue value = BuffMgr::I().GetWorkerBuffValue(buffProp, workerId);
    if (IsPct(BuffMgr::I().BuffCfg(buffId))) {
        // Rounded as the other texts: a sum without any buff holds the tiny start, which is no share to show.
        return Format("+{0}%", Percent(value.Pct));
    }
    return Format("+{0}", value.Abs);
}

std::string BuffValueString(const BuffValue& value, std::int32_t cfgId)
{
    if (!IsPct(BuffMgr::I().BuffCfg(cfgId))) {
        // Only the plus is written by hand, since a negative number brings its own minus. Zero is
        // shown as "+0".
        return Format("{0}{1}", value.Abs >= 0 ? "+" : "", value.Abs);
    }
    return Format("{0}{1}%", value.Pct >= 0 ? "+" : "", Percent(value.Pct));
}

float Percent(float pct)
{
    // Halves go to the even neighbour, as the default rounding mode does.
    return std::nearbyint(pct * 10000.0F) / 100.0F;
}

} // namespace BuffUtils
} // namespace Q7::ScriptGame
