/*
 * Keeps a city's asset totals and quest traces, and carries messages to its player. Payments are
 * checked first, then booked as negative gains, so every change of a total made here passes
 * through one method that also reports it. Messages leave through one gate, which muting shuts
 * while the state still changes.
 */
#include "sandbox/city/City.h"

#include "base/text/Format.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/player.h"
#include "sandbox/Sandbox.h"
#include "sandbox/city/Wire.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/time/ServerClock.h"

namespace sandbox {
namespace {

std::string TraceKey(int trace, int64_t subject)
{
    return Format("{0}:{1}", trace, subject);
}

} // namespace

int64_t City::Now() const
{
    return m_Sandbox.Time().UnixMilliseconds();
}

void City::Send(const cspb::IMessage& message) const
{
    if (!IsMuted) {
        m_Sandbox.Game().SendTo(PlayerId, message);
    }
}

void City::Refuse(Refusal reason) const
{
    cspb::TipNtf tip;
    tip.messageID = static_cast<int>(reason);
    Send(tip);
}

int64_t City::AmountOf(int64_t asset) const
{
    const auto found = Assets.find(asset);
    return found == Assets.end() ? 0 : found->second;
}

bool City::CanAfford(const std::vector<XCfg::AssetCost>& costs) const
{
    return std::ranges::all_of(costs, [this](const XCfg::AssetCost& cost) { return AmountOf(cost.Id) >= cost.Val; });
}

bool City::Pay(const std::vector<XCfg::AssetCost>& costs)
{
    // Checked before anything is taken, so a refusal leaves all totals as they were. An empty list
    // of costs passes and sends nothing.
    if (!CanAfford(costs)) {
        Refuse(Refusal::CannotAfford);
        return false;
    }
    std::vector<XCfg::AssetAdd> losses;
    for (const XCfg::AssetCost& cost : costs) {
        losses.push_back({cost.Id, -cost.Val});
    }
    Give(losses);
    return true;
}

void City::Give(const std::vector<XCfg::AssetAdd>& gains)
{
    cspb::AssetChangeNtf change;
    for (const XCfg::AssetAdd& gain : gains) {
        int64_t& total = Assets[gain.Id];
        // The floor swallows the excess: 5 held and -8 added leaves 0, and the message carries
        // that total, not the change.
        total = std::max<int64_t>(total + gain.Val, 0);
        change.assets.push_back(wire::Asset(gain.Id, total));
    }
    if (!change.assets.empty()) {
        Send(change);
    }
}

void City::Count(int trace, int64_t amount, int64_t subject)
{
    Journey.Traces[TraceKey(trace, 0)] += amount;
    // Subject 0 is the key of the whole, so without this test such a count would be added twice.
    // Count(7, 2, 40) adds 2 to both "7:0" and "7:40".
    if (subject != 0) {
        Journey.Traces[TraceKey(trace, subject)] += amount;
    }
}

int64_t City::Counted(int trace, int64_t subject) const
{
    const auto found = Journey.Traces.find(TraceKey(trace, subject));
    return found == Journey.Traces.end() ? 0 : found->second;
}

} // namespace sandbox
