#pragma once

#include "boot/flow/FlowNode.h"

#include <atomic>
#include <memory>

namespace Q7::ScriptCore::BootFlow {

/// Brings the resources to the patch that the entrance names: checks what differs on the content server, downloads it
/// with visible progress, and moves the resource facade over. Then the quality levels start and the modules hear that
/// the assets are ready.
class AssetUpdateFlowNode final : public FlowNode
{
public:
    int32_t FlowTime() const override { return 5000; }

    /// Whether a run of the node has succeeded in this run of the engine. A next run in the process begins again with
    /// the whole boot, as a new process does.
    static bool HasSucceeded();

protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;

private:
    struct Progress
    {
        std::atomic<int64_t> Current = 0;
        std::atomic<int64_t> Total = 0;
    };

    engine::Task<FlowCode> UpdateAssets(base::Ptr<FlowContext> context, std::shared_ptr<Progress> progress);
    void ReportProgress(FlowContext& context, const Progress& progress) const;
};

} // namespace Q7::ScriptCore::BootFlow
