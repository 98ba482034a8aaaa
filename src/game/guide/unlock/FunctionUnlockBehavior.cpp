/*
 * Implements the steps of an unlock sequence and the controller that runs them in order. Each step
 * acts in OnStart and reports through End, which its OnUpdate sets. The controller keeps the
 * current step at the front of its deque, pops it once it has ended, and sets its own End when the
 * deque is empty, which the manager polls.
 */
#include "game/guide/unlock/FunctionUnlockBehavior.h"

#include "game/guide/unlock/FunctionOpenComp.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/guide/unlock/FunctionOpenUtils.h"
#include "game/guide/unlock/UIFunctionOpen.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::FunctionOpen {

void UnlockBehaviorSendReq::OnStart()
{
    Start = true;
    const Ptr<cspb::FunctionOpenShowReq> request = New<cspb::FunctionOpenShowReq>();
    request->funcType = FunctionOpenUtils::FuncIdToFuncType(FuncId);
    MessageMgr::Send(request);
}

void UnlockBehaviorSendReq::OnUpdate(float /*dt*/)
{
    End = true;
}

void UnlockBehaviorShowUI::OnStart()
{
    Start = true;
    const Ptr<UIFunctionOpenData> data = New<UIFunctionOpenData>();
    data->FuncId = FuncId;
    WndMgr::Show<UIFunctionOpen>(data);
}

void UnlockBehaviorShowUI::OnUpdate(float /*dt*/)
{
    const Ptr<UIFunctionOpen> window = WndMgr::Get<UIFunctionOpen>();
    // A window that cannot be found counts as finished, so the sequence does not wait for it
    // forever.
    End = !window || window->IsHiddenNow();
}

void UnlockBehaviorUpdateFuncState::OnStart()
{
    Start = true;
    if (const Ref<FunctionOpenComp> comp = FunctionOpenMgr::I().GetFunction(FuncId)) {
        comp->UpdateFuncState();
    }
}

void UnlockBehaviorUpdateFuncState::OnUpdate(float /*dt*/)
{
    End = true;
}

void FunctionUnlockBehaviorCtrl::OnStart()
{
    Start = true;
    if (!m_Behaviors.empty()) {
        m_RunningBehabior = m_Behaviors.front();
        m_RunningBehabior->OnStart();
    }
}

void FunctionUnlockBehaviorCtrl::OnUpdate(float dt)
{
    if (!Start) {
        return;
    }
    if (m_RunningBehabior) {
        m_RunningBehabior->OnUpdate(dt);
        if (!m_RunningBehabior->End) {
            return;
        }
        // The next step starts on the following call, through the else branch. Two steps that each
        // end on their first advance therefore take three calls: end the first, start the second,
        // end the second and set End.
        m_Behaviors.pop_front();
        m_RunningBehabior = nullptr;
    } else if (!m_Behaviors.empty()) {
        m_RunningBehabior = m_Behaviors.front();
        m_RunningBehabior->OnStart();
    }
    End = m_Behaviors.empty();
}

} // namespace Q7::ScriptGame::FunctionOpen
