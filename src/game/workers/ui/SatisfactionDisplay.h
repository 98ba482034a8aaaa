#pragma once

#include "config/tables/common.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

/// A satisfaction, in hundredths of a percent, as a whole percent such as "88%".
std::string SatisfactionPercent(std::int32_t satisfaction);
/// The satisfaction of the day's best record, else the current one.
std::int32_t DayBestSatisfaction(std::int32_t current);
/// What the drop holds; nothing for an unknown drop.
std::vector<XCfg::DropItem> DropContent(std::int64_t dropId);
/// Shows one item of a drop in a reward cell.
void FillRewardCell(const Ref<Node>& cell, const XCfg::DropItem& item);

} // namespace Q7::ScriptGame
