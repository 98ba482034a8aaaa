/*
 * Sends a team's crew on its voyage, after a question that the player can silence for the day. The
 * confirmation step sends the crew through ExplorationMgr at once when
 * ExplorationDef::IsTodayNeedHint says no question is due, and otherwise from the dialog's button
 * callback. The toggle in that dialog ends in SetHintSilenced, which writes the preference that
 * IsTodayNeedHint reads the next time.
 */
#include "game/exploration/ExplorationCrew.h"

#include "config/tables/workers.h"
#include "core/time/TimeUtil.h"
#include "engine/platform/Preferences.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/workers/WorkerMgr.h"
#include "script/dialog/UICommonPopWnd.h"
#include "script/dialog/UICommonPopWndData.h"

#include <algorithm>

namespace Q7::ScriptGame::Exploration::ExplorationCrew {

bool IsEmployed(int64_t workerId)
{
    return Worker::WorkerMgr::I().GetWorkerOccupation(workerId) != XCfg::WokrerOccupation::I().Unemployed();
}

int UnemployedCount(const std::vector<int64_t>& workers)
{
    return static_cast<int>(std::ranges::count_if(workers, [](int64_t id) { return !IsEmployed(id); }));
}

// Stores the moment instead of a flag, so that the silence lapses by itself when the day changes.
// Clearing it stores an empty string, which IsTodayNeedHint takes as not silenced.
void SetHintSilenced(bool isSilenced)
{
    engine::Preferences::SetString(ExplorationDef::HintWorkerDispatch,
                                   isSilenced ? std::to_string(QEL::TimeUtil::GetUtcTime()) : std::string());
    engine::Preferences::Save();
}

void ComfirmHighQualityWorkerIsDisbute(const base::Object* owner, int teamIndex, std::vector<int64_t> workers,
                                       std::function<void(bool)> onAnswer)
{
    if (!ExplorationDef::IsTodayNeedHint()) {
        ExplorationMgr::I().RequestAllocateWorker(teamIndex, workers);
        if (onAnswer) {
            onAnswer(true);
        }
        return;
    }
    // The dialog may answer after this function has returned, so the callback holds its own copies
    // of the crew and of onAnswer. Button id 1 counts as yes; for another id nothing is sent and
    // onAnswer gets false.
    const UICommonPopWnd::BtnCallback answer{owner,
                                             [teamIndex, workers, onAnswer](int id, const UICommonParamData& /*data*/) {
                                                 const bool isYes = id == 1;
                                                 if (isYes) {
                                                     ExplorationMgr::I().RequestAllocateWorker(teamIndex, workers);
                                                 }
                                                 if (onAnswer) {
                                                     onAnswer(isYes);
                                                 }
                                             }};
    UICommonPopWnd::ShowTwoBtnToggleDialog("LC_MENU_btn_confirm", "LC_EXPLORE_exploration_team_worker_desc",
                                           "LC_MENU_btn_cancel", "LC_MENU_btn_confirm", answer,
                                           "LC_EXPLORE_exploration_confirm_tip_04",
                                           Action<bool>(owner, [](bool isOn) { SetHintSilenced(isOn); }), false);
}

} // namespace Q7::ScriptGame::Exploration::ExplorationCrew
