#pragma once

#include <string>

namespace Q7::ScriptGame::Exploration {

/// Floats a short message over the exploration windows, with the exploration's icon.
void Tip(const std::string& text);

/// Tells why no boat could be chosen for an expedition, by the code that choosing a team answers: 1 a sailor is sick,
/// 2 no boat has a full crew, 3 every boat is at sea; any other code says nothing.
void TipTeamChoiceError(int error);

} // namespace Q7::ScriptGame::Exploration
