/*
 * Announces the log-in to the modules first and to the event bus second, so the modules are called
 * before the bus's listeners.
 */
#include "boot/nodes/LoginSuccessFlowNode.h"

#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "online/login/LoginEvents.h"

namespace Q7::ScriptCore::BootFlow {

engine::Task<FlowCode> LoginSuccessFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    QEL::ModuleMgr::I().OnEvent<QEL::ILoginEvent>();
    QEL::EventMgr::I().FireEvent(nullptr, QEL::TEventLoginSuccss{});
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
