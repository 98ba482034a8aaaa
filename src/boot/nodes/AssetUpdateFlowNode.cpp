/*
 * Runs the patch step of the boot and publishes its progress meanwhile. `OnStart` surrounds
 * `UpdateAssets` with a timer that turns the counts left by the download's callback into flow
 * time. `UpdateAssets` goes from check to download to reload. A failed check or download ends it
 * with the fault in the context, before the installed patch name, the quality levels or the
 * success flag are touched.
 */
#include "boot/nodes/AssetUpdateFlowNode.h"

#include "assets/R.h"
#include "assets/patch/IAssetPatcher.h"
#include "boot/flow/FlowContext.h"
#include "core/frame/TimerManager.h"
#include "core/module/ModuleMgr.h"
#include "core/quality/GameQuality.h"
#include "engine/loop/FrameLoop.h"
#include "online/entrance/Entrance.h"

namespace Q7::ScriptCore::BootFlow {

using base::Ptr;
using engine::Task;
using QEL::Entrance;
using QEL::AssetSystem::PatchStatusCode;

namespace {

constexpr float kProgressPeriod = 0.1f;
// Far longer than a boot lasts, so in practice the timer ends through `Stop`.
constexpr double kForever = 1e12;

bool& Succeeded()
{
    static bool succeeded = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { Succeeded() = false; });
        return false;
    }();
    return succeeded;
}

} // namespace

bool AssetUpdateFlowNode::HasSucceeded()
{
    return Succeeded();
}

Task<FlowCode> AssetUpdateFlowNode::OnStart(Ptr<FlowContext> context, std::any /*args*/)
{
    const auto progress = std::make_shared<Progress>();
    const QEL::TimerHandler poll = QEL::TimerManager::Tick(
        kForever, kProgressPeriod, {context, [this, context, progress] { ReportProgress(*context, *progress); }});
    FlowCode code = FlowCode::None;
    try {
        code = co_await UpdateAssets(context, progress);
    } catch (...) {
        // Without this the timer would go on ticking after an exception, with `this` and the
        // context still in its callback.
        poll.Stop();
        throw;
    }
    poll.Stop();
    co_return code;
}

Task<FlowCode> AssetUpdateFlowNode::UpdateAssets(Ptr<FlowContext> context, std::shared_ptr<Progress> progress)
{
    const std::string patchName = Entrance::GetPatchName().value_or("");
    // Without a patch name the node still starts the quality levels, tells the modules and
    // succeeds.
    if (!patchName.empty()) {
        QEL::AssetSystem::IAssetPatcher& patcher = QEL::R::AssetPatcher();
        patcher.Setup(Entrance::GetEntranceText(QEL::EntranceKey::CDNUrl) + "/patch", patchName);
        // Taken before the check, because `Check` can itself change the current version; it is
        // compared below when no file differs.
        const std::string before = patcher.GetCurrentResVersion();
        const QEL::AssetSystem::PatchTask check = co_await patcher.Check({});
        if (check.Code != PatchStatusCode::Success) {
            context->Fault = check.Fault;
            co_return FlowCode::AssetUpdateError;
        }
        if (!check.ChangedFiles.empty()) {
            const QEL::AssetSystem::PatchStatus status = co_await patcher.Patch(
                check.ChangedFiles,
                [progress](int64_t current, int64_t total) {
                    progress->Current = current;
                    progress->Total = total;
                },
                context->CancellationToken());
            if (status.Code != PatchStatusCode::Success) {
                context->Fault = status.Fault;
                co_return FlowCode::AssetUpdateError;
            }
            co_await QEL::R::Reload();
        } else if (patcher.GetCurrentResVersion() != before) {
            // The check alone made the target current; the facade must follow it as after a download.
            co_await QEL::R::Reload();
        }
        // The re-login reads it to tell whether a newer patch waits.
        Entrance::SetInstalledPatchName(patchName);
    }
    QEL::GameQuality::Init();
    QEL::ModuleMgr::I().OnEvent<QEL::IAssetInitedEvent>();
    // Set last, so that an error or an exception further up leaves `HasSucceeded` as it was.
    Succeeded() = true;
    co_return FlowCode::Success;
}

void AssetUpdateFlowNode::ReportProgress(FlowContext& context, const Progress& progress) const
{
    const int64_t total = progress.Total;
    // The total is 0 until the download first reports, and cannot be divided by. With 30 of 120
    // done, a quarter of `FlowTime()` is set: 1250 of 5000.
    if (total > 0) {
        const float done = static_cast<float>(progress.Current) / static_cast<float>(total);
        SetFlowTime(context, static_cast<int32_t>(done * static_cast<float>(FlowTime())));
    }
}

} // namespace Q7::ScriptCore::BootFlow
