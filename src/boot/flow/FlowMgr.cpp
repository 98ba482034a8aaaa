#include "boot/flow/FlowMgr.h"

#include "base/log/Log.h"
#include "core/app/GameApp.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/loop/FrameLoop.h"
#include "script/startup/CommonUIProxy.h"

#include <optional>

#include <utility>

namespace Q7::ScriptCore::BootFlow {

using base::Ptr;
using engine::Task;
using QEL::BtnType;
using QEL::GameApp;

namespace {

/// What the restart prompt says of each failure of the disk that the player can mend.
std::string_view TextOf(base::StorageFault fault)
{
    switch (fault) {
    case base::StorageFault::Full:
        return "LC_BOOT_disk_full";
    case base::StorageFault::ReadOnly:
        return "LC_BOOT_disk_read_only";
    case base::StorageFault::NoAccess:
        return "LC_BOOT_disk_no_access";
    case base::StorageFault::InUse:
        return "LC_BOOT_profile_in_use";
    case base::StorageFault::None:
        break;
    }
    return {};
}

/// What the restart prompt says of each way in which a flow ends other than in success.
std::string_view TextOf(FlowCode code)
{
    switch (code) {
    case FlowCode::None:
    case FlowCode::Success:
        return "LC_BOOT_failed_start";
    case FlowCode::Cancel:
        return "LC_BOOT_failed_cancel";
    case FlowCode::Exception:
        return "LC_BOOT_failed_exception";
    case FlowCode::BootAssetLoadFailed:
        return "LC_BOOT_failed_boot_asset";
    case FlowCode::EntranceError:
        return "LC_BOOT_failed_entrance";
    case FlowCode::ServerMaintain:
        return "LC_BOOT_failed_maintenance";
    case FlowCode::NeedForceUpdate:
        return "LC_BOOT_failed_force_update";
    case FlowCode::AssetUpdateError:
        return "LC_BOOT_failed_asset_update";
    case FlowCode::GatewayTimeout:
        return "LC_BOOT_failed_gateway_timeout";
    case FlowCode::GatewayError:
        return "LC_BOOT_failed_gateway";
    case FlowCode::LoginFailed:
        return "LC_BOOT_failed_login";
    case FlowCode::LoginTimeout:
        return "LC_BOOT_failed_login_timeout";
    case FlowCode::SDKLoginFailed:
        return "LC_BOOT_failed_account";
    }
    return "LC_BOOT_failed_start";
}

/// The words of an internal error that the run showed and the player has not yet pressed away, given once.
std::optional<std::string> TakeShownError()
{
    const base::Ref<GameApp> app = GameApp::I();
    auto* const proxy = app && app->HasUIProxy() ? dynamic_cast<CommonUIProxy*>(&app->UIProxy()) : nullptr;
    return proxy ? proxy->TakeShownError() : std::nullopt;
}

/// The run of the engine's: its flow ends with it, and a next run in the process has none before its first.
Ptr<FlowContext>& Current()
{
    static Ptr<FlowContext> current = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] {
            if (const Ptr<FlowContext> last = std::exchange(Current(), nullptr)) {
                last->Cancel();
            }
        });
        return Ptr<FlowContext>();
    }();
    return current;
}

Ptr<FlowContext> Replace()
{
    if (const Ptr<FlowContext>& older = Current()) {
        older->Cancel();
    }
    // What an earlier run showed is no word on how this one ends.
    static_cast<void>(TakeShownError());
    Current() = base::New<FlowContext>();
    return Current();
}

Task<> RunThenCall(Ptr<FlowContext> context, std::string flowName, FlowNodes nodes, std::any args,
                   FlowMgr::FinishCallback finishCallback)
{
    co_await context->Start(std::move(flowName), std::move(nodes), std::move(args));
    // The callback hears its own flow's code, not that of a flow started since, which would pass a failed run as done.
    if (finishCallback) {
        finishCallback(context->Code);
    }
}

/// What the restart prompt says, in the player's words, the most telling first: what the player must mend when the
/// disk failed so, else what failed where the run showed it in the box that the prompt takes, else how the start
/// failed. The code's name stands only in the log.
std::string PromptOf(const FlowContext& context)
{
    std::optional<std::string> shown = TakeShownError();
    if (const std::string text(TextOf(context.Fault)); !text.empty() && QEL::LocalizationMgr::HasKey(text)) {
        return QEL::LocalizationMgr::Get(text);
    }
    if (shown) {
        return std::move(*shown);
    }
    return QEL::LocalizationMgr::Get(std::string(TextOf(context.Code)));
}

Task<> OfferRestart(std::string prompt)
{
    const base::Ref<GameApp> app = GameApp::I();
    if (!app) {
        co_return;
    }
    if (!app->HasUIProxy()) {
        app->Restart();
        co_return;
    }
    const BtnType answer =
        co_await app->UIProxy().ShowMessage(std::move(prompt), "", true, BtnType::Cancel, BtnType::Ok);
    if (const base::Ref<GameApp> still = GameApp::I()) {
        if (answer == BtnType::Ok) {
            still->Restart();
        } else {
            still->QuitAPP();
        }
    }
}

Task<> RunWithRestart(Ptr<FlowContext> context, std::string flowName, FlowNodes nodes, std::any args,
                      FlowMgr::FinishCallback finishCallback = {})
{
    co_await context->Start(std::move(flowName), std::move(nodes), std::move(args));
    if (finishCallback) {
        finishCallback(context->Code);
    }
    // A replaced run has handed over to the newer one, whose own ending counts.
    if (context->Code != FlowCode::Success && !context->IsCancelled()) {
        co_await OfferRestart(PromptOf(*context));
    }
}

} // namespace

const Ptr<FlowContext>& FlowMgr::FlowContextOb()
{
    return Current();
}

Ptr<FlowContext> FlowMgr::FlowRun(std::string flowName, const FlowNodes& nodes, FinishCallback finishCallback,
                                  std::any args)
{
    Ptr<FlowContext> context = Replace();
    RunThenCall(context, std::move(flowName), nodes, std::move(args), std::move(finishCallback));
    return context;
}

Ptr<FlowContext> FlowMgr::FlowRunWithRestart(std::string flowName, const FlowNodes& nodes, std::any args)
{
    Ptr<FlowContext> context = Replace();
    RunWithRestart(context, std::move(flowName), nodes, std::move(args));
    return context;
}

Ptr<FlowContext> FlowMgr::FlowRunWithRestart(std::string flowName, const FlowNodes& nodes,
                                             FinishCallback finishCallback)
{
    Ptr<FlowContext> context = Replace();
    RunWithRestart(context, std::move(flowName), nodes, {}, std::move(finishCallback));
    return context;
}

} // namespace Q7::ScriptCore::BootFlow
