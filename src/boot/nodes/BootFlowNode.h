#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Prepares the process: the log, the resource facade, and the boot asset with the loading view. Run again before the
/// assets were ever brought up to date, it skips the steps that succeeded before.
class BootFlowNode final : public FlowNode
{
public:
    static constexpr const char* BootAssetPath = "Assets/Q7/Res/Boot/_Boot.prefab";
    /// Where the development log collector listens for the log stream; its address is a setting.
    static constexpr int LogCollectorPort = 32979;

    /// Makes the log, the SDK's log and the analytics' flags follow the switches, now and whenever one changes.
    static void RegisterSwitch();

protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;

private:
    static void InitLogManager();
    engine::Task<FlowCode> LoadBootAsset(base::Ptr<FlowContext> context);
};

} // namespace Q7::ScriptCore::BootFlow
