#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>

namespace Q7::ScriptGame::StormGame {

struct TEventScoreChange;

struct UIStormGameHudView : UIView
{
    UIStormGameHudView() : UIView("StormGame/UIStormGameHud") {}

    UIBind<Node> GoSurviveNumAnchor{this, "Survive/Anchor"};
    /// The storm is about to end.
    UIBind<Node> GoFinishSoon{this, "FinishSoon"};
    UIBind<QELText> LabScoreNum{this, "Score/LabScoreNum"};
    UIBind<QELText> LabRemainTime{this, "Time/LabRemainTime"};
    UIBind<QELText> LabSurviveNum{this, "Survive/LabSurviveNum"};
    UIBind<QELText> LabWorkerNum{this, "Workers/LabWorkerNum"};
    UIClick OnReturnClick{this, "Top/BtnReturn"};
};

/// The storm game's heads-up display: the score, the time left, the buildings standing and the idle workers, and a
/// notice when the last attacks are over. Main thread only.
class UIStormGameHud final : public UIWndOf<UIStormGameHudView>
{
public:
    static constexpr int64_t FinishSoonShowDuration = 3000;

    UIStormGameHud();

    /// What the score shows this frame, moving towards its target.
    static int64_t StepScore(int64_t shown, int64_t target, float deltaTime);

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void Update(float deltaTime) override;

private:
    void RefreshWorkers();
    void RefreshBuildings();
    void RefreshNotice();
    void RefreshScore(bool force, float deltaTime);
    void RefreshTime(bool force);
    void OnScoreChange(const TEventScoreChange& event);

    int64_t m_DisplayScore = 0;
    int64_t m_CurrentScore = 0;
    int64_t m_LastTimeUpdateTs = 0;
    bool m_WorkerDirty = false;
    bool m_AllAttackFinish = false;
    /// On the play clock, as its expiry is; 0 while the notice is not timed.
    int64_t m_FinishSoonShowTime = 0;
};

} // namespace Q7::ScriptGame::StormGame
