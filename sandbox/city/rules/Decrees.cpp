/*
 * Publishes decrees and keeps each with two moments: when it may be published again and when its
 * effect ends. OnPublish checks and takes the price first, then replaces the decree of the same
 * type, answers the client and applies the effects. SendAll uses the same notice for the whole
 * list.
 */
#include "sandbox/city/rules/Decrees.h"

#include "config/tables/policies.h"
#include "config/tables/traces.h"
#include "protocol/messages/city.h"
#include "sandbox/city/rules/Effects.h"

namespace sandbox::decrees {
namespace {

void Send(const City& city, const std::vector<Decree>& decrees)
{
    cspb::DistributionCenterPolicyNtf notice;
    for (const Decree& decree : decrees) {
        const auto& info = notice.infoList.emplace_back(New<cspb::PolicyInfo>());
        info->policyID = decree.Kind;
        // Despite its name, this field gets the moment when the waiting ends and not a length of
        // time.
        info->cd = decree.ReadyAt;
        info->endTs = decree.EndsAt;
    }
    city.Send(notice);
}

} // namespace

void SendAll(const City& city)
{
    Send(city, city.Decrees);
}

void OnPublish(City& city, const cspb::DistributionCenterPolicyReq& request)
{
    auto& policies = city.Rows<XCfg::Policy>();
    const Ptr<XCfg::Policy> row = policies.Get(request.policyID);
    const auto earlier = std::ranges::find(city.Decrees, request.policyID, &Decree::Kind);
    // Only `ReadyAt` decides whether a decree can be repeated; whether its effect still runs is
    // not asked.
    if (!row || (earlier != city.Decrees.end() && city.Now() < earlier->ReadyAt)) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    if (!city.Pay(row->Cost)) {
        return;
    }
    int64_t duration = 0;
    for (const XCfg::PlayerEffectArg& effect : row->Effects) {
        // The decree lasts as long as its longest effect: effects of 60,000 and 90,000 ms give
        // 90,000. If none has a duration, it ends at once.
        duration = std::max(duration, effect.Dur);
    }
    // A decree replaces the one of its own type: only one music plays.
    std::erase_if(city.Decrees, [&](const Decree& decree) { return policies.Get(decree.Kind)->Typ == row->Typ; });
    const Decree decree{row->Id, city.Now() + row->Cd, city.Now() + duration};
    city.Decrees.push_back(decree);
    // The client takes a notice of exactly one entry as the answer to its request.
    Send(city, {decree});
    effects::Apply(city, row->Effects);
    city.Count(city.Set<XCfg::TraceName>().TracePolicyTimes(), 1, row->Id);
}

} // namespace sandbox::decrees
