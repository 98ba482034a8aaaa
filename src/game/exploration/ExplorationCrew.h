#pragma once

#include "base/object/Ptr.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Q7::ScriptGame::Exploration {

/// Sending a team's crew, with the question that a worker with a job in the city raises once a day. Main thread only.
namespace ExplorationCrew {

/// How many of the workers have no occupation.
int UnemployedCount(const std::vector<int64_t>& workers);
bool IsEmployed(int64_t workerId);

/// Asks whether employed workers may sail, unless the player silenced that today; a yes sends the crew. The answer
/// reaches `onAnswer`, if given; `owner` keeps the callbacks bound to a window or panel.
void ComfirmHighQualityWorkerIsDisbute(const base::Object* owner, int teamIndex, std::vector<int64_t> workers,
                                       std::function<void(bool)> onAnswer);

/// Remembers, or forgets, that the player silenced the question today.
void SetHintSilenced(bool isSilenced);

} // namespace ExplorationCrew
} // namespace Q7::ScriptGame::Exploration
