#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// The storm over the city: its preparation with its quests, the storm itself, and the storm game's result.
namespace sandbox::storms {

/// The first storm comes this long after the sky was first looked at, so that a new player meets its preparation and
/// then the storm itself in a first sitting.
constexpr int64_t kFirstStormDelay = 5 * 60'000;
/// The next ones come this long after each end.
constexpr int64_t kStormCadence = 24 * 3'600'000;

/// Starts the storm of a `StormGameTrigger` row at once; false for an unknown row.
bool Begin(City& city, int trigger);
/// Ends the preparation of the storm under way now, as the clock would.
void SkipToStorm(City& city);
/// Part of the online state, while a storm is under way.
void SendOnline(City& city);

void OnDrawQuestAll(City& city, const cspb::MiniGameStormDrawQuestAllReq& request);
void OnFinish(City& city, const cspb::MiniGameStormFinishReq& request);
/// Counts the quests, ends the storm whose time is over and brings the next one when its time has come.
void Tick(City& city);

} // namespace sandbox::storms
