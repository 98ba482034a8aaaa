#include "boot/nodes/BootFlowNode.h"

#include "assets/R.h"
#include "base/files/Path.h"
#include "base/text/Strings.h"
#include "boot/app/Boot.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/Wait.h"
#include "online/platform/AppInfos.h"
#include "sdk/device/Foundation.h"
#include "ui/startup/LoginUIProxy.h"

namespace Q7::ScriptCore::BootFlow {

using base::Ref;
using engine::Node;
using engine::Task;

Task<FlowCode> BootFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    ZUB::Foundation::SetUdidExceptionEnable(true);
    // TODO(devtools): in debug builds the debug console and the GM switches are set up here.
    if (!m_LogStarted) {
        InitLogManager();
        RegisterSwitch();
        m_LogStarted = true;
    }
    if (!QEL::R::IsInited()) {
        co_await QEL::R::Init();
    }
    if (const Ref<Boot> boot = Boot::I(); boot && boot->Root) {
        co_return FlowCode::Success;
    }
    co_return co_await LoadBootAsset();
}

void BootFlowNode::InitLogManager()
{
    QEL::LogAppenderContext context;
    context.Set(QEL::LogAppenderContext::kGameId, QEL::AppInfos::GameCD)
        .Set(QEL::LogAppenderContext::kEnv, base::ToUpper(QEL::AppInfos::Env()))
        .Set(QEL::LogAppenderContext::kLogPath, base::Path::Combine(engine::Folders::Persistent(), "q7/logs"));
    QEL::LogManager::Init(context, "file");
}

void BootFlowNode::RegisterSwitch()
{
    // TODO(feature): the log switches' reactions (logging, console, the file, UDP and object-store appenders, the
    // SDK's log and the analytics' debug and test flags) are registered here once the switch registry exists; until
    // then logging runs as `LogManager::Init` starts it.
}

Task<FlowCode> BootFlowNode::LoadBootAsset()
{
    const Ref<Node> root = co_await QEL::R::LoadAsync<Node>(BootAssetPath);
    const Ref<Boot> boot = Boot::I();
    if (!root || !boot) {
        co_return FlowCode::BootAssetLoadFailed;
    }
    root->SetParent(boot->GetNode(), false);
    boot->Root = root;
    co_await engine::NextFrame();
    co_await QEL::UI::LoginUIProxy::ShowLoadingScene(true, true);
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
