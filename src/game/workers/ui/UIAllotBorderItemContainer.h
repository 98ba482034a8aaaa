/*
 * Declares the worker slot and the view that binds its nodes, images, texts and clicks by their
 * paths in the prefab. The container switches between three sibling nodes, one for each State, and
 * fills the first with the worker's data.
 */
#pragma once

#include "engine/streams/Disposable.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <cstdint>

namespace Q7::ScriptGame {

struct UIAllotBorderItemContainerView : UIView
{
    UIAllotBorderItemContainerView() : UIView("Worker/Container/UIAllotBorderItemContainer") {}

    // The roots of the three looks; SetState keeps exactly one of them active.
    UIBind<Node> GoState1{this, "state1"};
    UIBind<Node> GoState2{this, "state2", false};
    UIBind<Node> GoState3{this, "state3", false};
    UIBind<QELImage> QELImageWorkerBorder{this, "state1/WorkerBorder"};
    UIBind<QELImage> QELImageHeadIcon{this, "state1/WorkerBorder/HeadIcon"};
    // The sick parts are switched on and off together by FreshWorker.
    UIBind<Node> GoBgTxt{this, "state1/Sick/BgTxt", false};
    UIBind<QELText> QELTextCoolDown{this, "state1/Sick/BgTxt/CoolDownText"};
    UIBind<Node> GoBgIcon{this, "state1/Sick/BgIcon", false};
    UIBind<QELImage> QELImageSickIcon{this, "state1/Sick/SickIcon"};
    UIBind<Node> GoBuffItem0{this, "state1/Buffs/BuffItem0"};
    UIBind<QELText> QELTextBuff0{this, "state1/Buffs/BuffItem0/Text"};
    UIBind<Node> GoBuffItem1{this, "state1/Buffs/BuffItem1"};
    UIBind<QELText> QELTextBuff1{this, "state1/Buffs/BuffItem1/Text"};
    // Both lie under state1, so a selection is visible only in the normal look.
    UIBind<Node> GoSelectIcon{this, "state1/SelectIcon", false};
    UIBind<Node> GoCancelBtn{this, "state1/CancelBtn", false};

    // The container attaches no handler to these clicks.
    UIClick OnWorkerBorderClick{this, "state1/WorkerBorder"};
    UIClick OnCancelBtnClick{this, "state1/CancelBtn"};
    UIClick Onstate2Click{this, "state2"};
    UIClick Onstate3Click{this, "state3"};
};

/// One worker slot in one of three looks: a worker with its frame, sick countdown and buff items, an add button, or a
/// lock. It only draws: its holder sets what the touches do. Main thread only.
class UIAllotBorderItemContainer final : public UIContainerOf<UIAllotBorderItemContainerView>
{
public:
    enum class State : std::int32_t
    {
        Normal = 0,
        Plus = 1,
        Lock = 2,
    };

    /// Shows the worker in the `Normal` look.
    void Fresh(std::int64_t workerId);
    // Going to Normal redraws the worker last given to Fresh, and restarts the countdown if that
    // worker is sick.
    void SetState(State state);
    void SelectBorderSwitch(bool show);

    std::int64_t WorkerId() const { return m_WorkerId; }
    State CurrentState() const { return m_State; }
    bool IsCountingDown() const { return static_cast<bool>(_coolDownTextTimer); }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Needs the view, which SetState checks before the call.
    void FreshWorker();
    // Checks the view itself, because the timer calls it too.
    void FreshCoolDown();
    void StopCoolDown();

    // Stays 0 until the first Fresh.
    std::int64_t m_WorkerId = 0;
    State m_State = State::Normal;
    // Holds a subscription only while a sick worker is drawn; its callback captures this object,
    // so it must be disposed of before the object goes.
    engine::Disposable _coolDownTextTimer;
};

} // namespace Q7::ScriptGame
