/*
 * Shows the exploration's floating messages, all with one icon, from a ready text or a team choice
 * error.
 */
#include "game/exploration/ExplorationTips.h"

#include "core/localization/LocalizationMgr.h"
#include "script/tips/FloatTips.h"

#include <array>

namespace Q7::ScriptGame::Exploration {

namespace {

constexpr int64_t kTipIcon = 15111053;

} // namespace

void Tip(const std::string& text)
{
    using ScriptCore::FloatTips;
    FloatTips::I().FloatMsg(text, FloatTips::TipsType::Normal, kTipIcon);
}

void TipTeamChoiceError(int error)
{
    // Slot 0 is a filler so that the error indexes directly: error 1 reads the text ending in 09,
    // error 3 the one in 07. Other values show nothing.
    static constexpr std::array<const char*, 4> kTips{nullptr, "LC_EXPLORE_exploration_confirm_tip_09",
                                                      "LC_EXPLORE_exploration_confirm_tip_08",
                                                      "LC_EXPLORE_exploration_confirm_tip_07"};
    if (error >= 1 && error <= 3) {
        Tip(QEL::LocalizationMgr::Get(kTips[static_cast<size_t>(error)]));
    }
}

} // namespace Q7::ScriptGame::Exploration
