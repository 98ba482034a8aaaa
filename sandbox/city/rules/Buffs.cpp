/*
 * Gathers every buff in force into one list and answers from it. The list is not stored: All
 * builds it anew from the finished buildings, the workers and `city.Buffs`, so a new level or a
 * new worker shows up at the next call. Total sums over that list, and SendAll sends it whole.
 * Only the timed buffs have a life of their own, from Grant until the Tick that finds them ended.
 */
#include "sandbox/city/rules/Buffs.h"

#include "config/tables/buffs.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player.h"
#include "protocol/messages/player_info.h"
#include "sandbox/city/rules/Construction.h"

namespace sandbox::buffs {
namespace {

/// A building's buff keeps one id through all levels, so that an upgrade replaces it; a worker's buffs are numbered
/// the same way from the worker's id, which no building shares.
constexpr int64_t kIdsPerOwner = 10'000'000;

std::vector<Ptr<cspb::Buff>> All(const City& city)
{
    std::vector<Ptr<cspb::Buff>> all;
    const auto add = [&](int64_t id, int source, int kind, int64_t value) -> cspb::Buff& {
        // The buffs live behind pointers, so the reference returned stays good while the list
        // grows. It lets the callers overwrite the defaults, which address the buff to the player.
        cspb::Buff& buff = *all.emplace_back(New<cspb::Buff>());
        buff.ID = id;
        buff.fromTyp = source;
        buff.toTyp = cspb::BuffToTyp::ToTypePlayer;
        buff.toID = city.PlayerId;
        buff.cfgID = kind;
        buff.value = value;
        return buff;
    };
    const auto& sources = city.Set<XCfg::BuffFromType>();
    for (const Building& building : city.Buildings) {
        if (building.IsFinished) {
            for (const XCfg::BuffBaseArgs& given : construction::LevelOf(city, building)->Buffs) {
                // Building 12 with buff 3001 gets the id 12 * 10,000,000 + 3001 = 120,003,001.
                // This holds only while the buff's own id stays below `kIdsPerOwner`; a larger one
                // would run into the next owner's range.
                add(building.Id * kIdsPerOwner + given.Id, sources.Building(), given.Id, given.Val).fromID =
                    building.Id;
            }
        }
    }
    // Each worker carries the buffs of the worker's kind, for the worker alone.
    auto& kinds = city.Rows<XCfg::Worker>();
    for (const Worker& worker : city.Workers) {
        if (!kinds.Contains(worker.Kind)) {
            continue;
        }
        for (const XCfg::BuffArgs& given : kinds.Get(worker.Kind)->Buffs) {
            cspb::Buff& buff = add(worker.Id * kIdsPerOwner + given.Id, sources.Worker(), given.Id, given.Val);
            buff.fromID = worker.Id;
            buff.toTyp = cspb::BuffToTyp::ToTypeWorker;
            buff.toID = worker.Id;
        }
    }
    for (const TimedBuff& timed : city.Buffs) {
        cspb::Buff& buff = add(timed.Id, sources.Effect(), timed.Kind, timed.Value);
        buff.durationMs = timed.Duration;
        buff.endTs = timed.EndsAt;
    }
    return all;
}

} // namespace

int64_t Total(const City& city, int property)
{
    int64_t total = 0;
    for (const Ptr<cspb::Buff>& buff : All(city)) {
        const Ptr<XCfg::Buff> row = city.Rows<XCfg::Buff>().Get(buff->cfgID);
        // Three tests decide: the buff is the city's, its value is absolute, and its row lists the
        // property. Two such buffs of 10 and 15 give 25, and no match gives 0.
        if (buff->toTyp == cspb::BuffToTyp::ToTypePlayer && row->ValueType == city.Set<XCfg::BuffValueType>().Abs() &&
            std::ranges::count(row->Properties, property)) {
            total += buff->value;
        }
    }
    return total;
}

void Grant(City& city, int kind, int64_t value, int64_t duration)
{
    // Each grant adds an entry under a new id, so two grants of one kind run side by side and both
    // count in Total.
    city.Buffs.push_back({city.NewId(), kind, value, duration, city.Now() + duration});
    SendAll(city);
}

void SendAll(const City& city)
{
    cspb::BuffNtf notice;
    notice.buffs = All(city);
    city.Send(notice);
}

void Tick(City& city)
{
    cspb::BuffDeleteNtf ended;
    // A copy is walked because the body erases from `city.Buffs`. A buff ends in the very
    // millisecond of `EndsAt`, and until this erases it, it still counts in Total.
    for (const TimedBuff& buff : std::vector(city.Buffs)) {
        if (buff.EndsAt <= city.Now()) {
            ended.ids.push_back(buff.Id);
            EraseById(city.Buffs, buff.Id);
        }
    }
    if (!ended.ids.empty()) {
        city.Send(ended);
    }
}

} // namespace sandbox::buffs
