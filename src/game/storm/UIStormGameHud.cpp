/*
 * Keeps the storm game's display in step with the play module. Workers, buildings and the notice
 * are redrawn on events, while the score and the remaining time are polled in Update. OnRefresh
 * draws everything at once, with the score and time forced past their early returns. The notice
 * and the countdown both use the play clock of the storm manager.
 */
#include "game/storm/UIStormGameHud.h"

#include "base/math/Scalar.h"
#include "base/text/Format.h"
#include "core/events/EventMgr.h"
#include "core/text/NumberFormat.h"
#include "core/time/DurationFormat.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/ScoreSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGamePlayModule.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame::StormGame {

UIStormGameHud::UIStormGameHud()
{
    SyncLoad = true;
}

int64_t UIStormGameHud::StepScore(int64_t shown, int64_t target, float deltaTime)
{
    const int64_t gap = target - shown;
    if (std::llabs(gap) < 10) {
        return target;
    }
    // The step is a share of the gap, so the number slows as it nears the target: from 0 towards
    // 1000 with a deltaTime of 0.125, the share is 0.875 and the result 875. The clamp makes a
    // long frame land on the target instead of passing it. A gap below 10 is closed at once.
    const float step = static_cast<float>(gap) * std::clamp(deltaTime * 7, 0.0F, 1.0F);
    const int64_t next = shown + static_cast<int64_t>(step);
    return std::llabs(target - next) < 10 ? target : next;
}

void UIStormGameHud::OnLoad()
{
    V->OnReturnClick = {this, [] {
                            if (StormGameMgr::Storm2City) {
                                StormGameMgr::Storm2City();
                            }
                        }};
    UpdateEnable = true;
}

void UIStormGameHud::OnRegisterEvents()
{
    // The event only sets a flag, so several in one frame cost a single worker refresh in the next
    // Update.
    EventMgr::I().RegisterEvent<TEventWorkerDistribute>(this, [this] { m_WorkerDirty = true; });
    EventMgr::I().RegisterEvent(this, &UIStormGameHud::OnScoreChange);
    EventMgr::I().RegisterEvent<TEventRepairStateChange>(this, &UIStormGameHud::RefreshBuildings);
    EventMgr::I().RegisterEvent<TEventStormGameAllAttackFinish>(this, &UIStormGameHud::RefreshNotice);
}

void UIStormGameHud::OnRefresh()
{
    RefreshWorkers();
    RefreshBuildings();
    RefreshNotice();
    // Forced, so an opened display starts at the current score instead of counting up to it.
    RefreshScore(true, 0);
    RefreshTime(true);
}

void UIStormGameHud::Update(float deltaTime)
{
    if (m_WorkerDirty) {
        m_WorkerDirty = false;
        RefreshWorkers();
    }
    RefreshScore(false, deltaTime);
    RefreshTime(false);
}

void UIStormGameHud::RefreshWorkers()
{
    const Ptr<RepairSystem> repairs = StormGamePlayModule::I().RepairSystem;
    std::vector<int64_t> idle;
    int32_t total = 0;
    // Without a repair system the label reads 0/0.
    if (repairs) {
        repairs->GetIdleWorkers(idle, total, -1);
    }
    V->LabWorkerNum->SetText(Format("{0}/{1}", idle.size(), total));
}

void UIStormGameHud::RefreshBuildings()
{
    const Ptr<RepairSystem> repairs = StormGamePlayModule::I().RepairSystem;
    int32_t total = 0;
    const int32_t survivors = repairs ? repairs->GetSurviveBuildingCount(total) : 0;
    V->LabSurviveNum->SetText(Format("{0}/{1}", survivors, total));
}

void UIStormGameHud::RefreshNotice()
{
    m_AllAttackFinish = StormGamePlayModule::I().IsAllAttackFinish;
    V->GoFinishSoon->SetActive(m_AllAttackFinish);
    // Zero means that no expiry is pending. RefreshTime hides the notice once more than three
    // seconds have passed since this stamp.
    m_FinishSoonShowTime = m_AllAttackFinish ? StormGameMgr::I().GamePlayCurrentTime() : 0;
}

void UIStormGameHud::OnScoreChange(const TEventScoreChange& event)
{
    m_CurrentScore = base::ToInt64(event.Cur);
}

void UIStormGameHud::RefreshScore(bool force, float deltaTime)
{
    const Ptr<ScoreSystem> score = StormGamePlayModule::I().ScoreSystem;
    m_CurrentScore = score ? base::ToInt64(score->Score) : 0;
    if (m_CurrentScore == m_DisplayScore && !force) {
        return;
    }
    m_DisplayScore = force ? m_CurrentScore : StepScore(m_DisplayScore, m_CurrentScore, deltaTime);
    V->LabScoreNum->SetText(QEL::Common::FormatNumberThousands(m_DisplayScore));
}

void UIStormGameHud::RefreshTime(bool force)
{
    const int64_t now = StormGameMgr::I().GamePlayCurrentTime();
    // Checked ahead of the one-second limit below, so that the notice is not kept up to a second
    // too long.
    if (m_FinishSoonShowTime != 0 && now - m_FinishSoonShowTime > FinishSoonShowDuration) {
        V->GoFinishSoon->SetActive(false);
        m_FinishSoonShowTime = 0;
    }
    if (!force && now - m_LastTimeUpdateTs < 1000) {
        return;
    }
    m_LastTimeUpdateTs = now;
    const StormGamePlayModule& play = StormGamePlayModule::I();
    // Before the start the full length is shown and does not count down: with a start of 10000 and
    // an end of 70000, a clock at 4000 gives 60 seconds and one at 30000 gives 40.
    const int64_t remain = play.StormGameEndTime - std::max(play.StormGameStartTime, now);
    const std::string text = QEL::SCommon::Seconds2HMS(remain < 1 ? 0 : remain / 1000);
    V->LabRemainTime->SetText(m_AllAttackFinish ? "<color=#e59b5f>" + text + "</color>" : text);
}

} // namespace Q7::ScriptGame::StormGame
