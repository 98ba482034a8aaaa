/*
 * Decides whether fog or an unmet condition holds back a point's go button, and answers the tap on
 * it. ShowPointLock returns a state that the window keeps and later hands to AnswerPointLock, so
 * both must agree on the two constants below.
 */
#include "game/exploration/ExplorationPointLock.h"

#include "config/store/RowOrNone.h"
#include "config/tables/constants.h"
#include "config/tables/exploration.h"
#include "core/localization/LocalizationMgr.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationTips.h"
#include "game/kit/config/ConditionChecker.h"

#include <string>
#include <vector>

namespace Q7::ScriptGame::Exploration {
namespace {

constexpr int kFogState = 0;
constexpr int kConditionState = 1;

std::string UnlockTextOf(const XCfg::ExplorationInitialPosition& position, bool isInFog, const Cfg::Condition* failed)
{
    if (isInFog) {
        const std::vector<int32_t>& levels = XCfg::ConstCommon::I().ExplorationFogRangeUnlock();
        const int ring = position.AroundNum - 1;
        // AroundNum counts from 1 and the levels from 0, so ring 3 reads levels[2]. A number
        // outside the table puts level 0 in the text.
        const int32_t level =
            ring >= 0 && ring < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(ring)] : 0;
        return QEL::LocalizationMgr::Format("LC_EXPLORE_exploration_confirm_tip_05", level);
    }
    return ConditionChecker::ConditionDesc(failed);
}

} // namespace

std::optional<int> ShowPointLock(int32_t posCfgId, QELText& okButtonText, QELText& unlockText)
{
    const Ptr<XCfg::ExplorationInitialPosition> position =
        posCfgId >= 1 ? Cfg::RowOrNone<XCfg::ExplorationInitialPosition>(posCfgId) : nullptr;
    if (!position) {
        return std::nullopt;
    }
    const bool isInFog = ExplorationMapMgr::I().IsUnitInfog(posCfgId);
    const Cfg::Condition* failed = nullptr;
    // Fog goes first: under it the condition is not checked and `failed` stays null, which
    // UnlockTextOf allows for by testing the fog before it uses `failed`.
    if (!isInFog && ConditionChecker::Check(&position->GotoCondition, failed)) {
        return std::nullopt;
    }
    okButtonText.SetText(QEL::LocalizationMgr::Get("LC_EXPLORE_exploration_pop_desc_02"));
    unlockText.GetNode()->SetActive(true);
    unlockText.SetText(UnlockTextOf(*position, isInFog, failed));
    return isInFog ? kFogState : kConditionState;
}

// `close` has to be callable for both held-back states, since it is called without a test.
void AnswerPointLock(int state, const std::function<void()>& close)
{
    // Both tips come from the texts, not the fixed Chinese lines, which a player of another language could not read.
    switch (state) {
    case kConditionState:
        Tip(QEL::LocalizationMgr::Get("LC_EXPLORE_condition_unmet"));
        close();
        break;
    case kFogState:
        close();
        Tip(QEL::LocalizationMgr::Get("LC_EXPLORE_fog_unopened"));
        break;
    default:
        break;
    }
}

} // namespace Q7::ScriptGame::Exploration
