/*
 * Draws a worker slot and runs the countdown of a sick worker. Fresh stores the worker and goes
 * through SetState, which redraws the worker for the normal look, stops the countdown for the
 * others and then shows one of the three state nodes. The countdown runs on a timer that is
 * stopped on a redraw, when the slot is hidden and when it is destroyed.
 */
#include "game/workers/ui/UIAllotBorderItemContainer.h"

#include "config/store/RowOrNone.h"
#include "config/tables/workers.h"
#include "core/time/TimeUtil.h"
#include "engine/scene/Node.h"
#include "engine/streams/Timers.h"
#include "game/kit/helpers/UIHelperEx.h"
#include "game/workers/WorkerMgr.h"

namespace Q7::ScriptGame {

using Worker::WorkerMgr;

void UIAllotBorderItemContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    SelectBorderSwitch(false);
}

void UIAllotBorderItemContainer::OnHidden()
{
    StopCoolDown();
}

void UIAllotBorderItemContainer::OnDestroyed()
{
    StopCoolDown();
}

void UIAllotBorderItemContainer::Fresh(std::int64_t workerId)
{
    m_WorkerId = workerId;
    SetState(State::Normal);
}

void UIAllotBorderItemContainer::SetState(State state)
{
    // Kept even without a view, in which case nothing is drawn.
    m_State = state;
    if (!V) {
        return;
    }
    if (state == State::Normal) {
        FreshWorker();
    } else {
        StopCoolDown();
    }
    V->GoState1->SetActive(state == State::Normal);
    V->GoState2->SetActive(state == State::Plus);
    V->GoState3->SetActive(state == State::Lock);
}

void UIAllotBorderItemContainer::SelectBorderSwitch(bool show)
{
    if (V) {
        V->GoSelectIcon->SetActive(show);
        V->GoCancelBtn->SetActive(show);
    }
}

void UIAllotBorderItemContainer::FreshWorker()
{
    const WorkerMgr& workers = WorkerMgr::I();
    UIHelperEx::SetQuality(V->QELImageWorkerBorder, workers.GetWorkerQuality(m_WorkerId), true, false);
    V->QELImageHeadIcon->SetSprite(workers.GetWorkerHeadIcon(m_WorkerId));

    // Stopped first, so that a worker who has recovered leaves no timer and a sick one never has
    // two.
    StopCoolDown();
    const bool sick = workers.IsSick(m_WorkerId);
    V->GoBgTxt->SetActive(sick);
    V->QELTextCoolDown->GetNode()->SetActive(sick);
    V->GoBgIcon->SetActive(sick);
    V->QELImageSickIcon->GetNode()->SetActive(sick);
    if (sick) {
        // Fills the text at once, so that it does not show an old value until the first tick.
        FreshCoolDown();
        _coolDownTextTimer = engine::ObserveInterval(1).Subscribe(this, [this](std::int64_t) { FreshCoolDown(); });
    }

    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(workers.GetWorkerCfgId(m_WorkerId));
    // A worker without a config row counts as having no buffs; with one buff only the first item
    // shows.
    const std::size_t buffs = row ? row->Buffs.size() : 0;
    V->GoBuffItem0->SetActive(buffs >= 1);
    V->GoBuffItem1->SetActive(buffs >= 2);
    V->QELTextBuff0->SetText("");
    V->QELTextBuff1->SetText("");
}

void UIAllotBorderItemContainer::FreshCoolDown()
{
    if (V) {
        V->QELTextCoolDown->SetText(TimeUtil::FormatTimeHms(WorkerMgr::I().GetRecoverPeriod(m_WorkerId)));
    }
}

void UIAllotBorderItemContainer::StopCoolDown()
{
    _coolDownTextTimer.Dispose();
    _coolDownTextTimer = {};
}

} // namespace Q7::ScriptGame
