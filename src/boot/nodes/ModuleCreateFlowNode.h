#pragma once

#include "actors/actor/ActorMgr.h"
#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// Brings the framework and the game's modules up, before the log-in.
class ModuleCreateFlowNode final : public FlowNode
{
public:
    /// The actor caches' limits from the cache settings, or their defaults after an assertion when the settings are
    /// missing.
    static ActorCacheConfig CacheLimits();

protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;
};

} // namespace Q7::ScriptCore::BootFlow
