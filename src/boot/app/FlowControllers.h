#pragma once

#include "boot/flow/FlowNode.h"

namespace Q7::ScriptCore::BootFlow {

/// From the first frame to the city.
struct BootFlowController
{
    static constexpr const char* FlowName = "BootFlow";
    static const FlowNodes& Nodes();
};

/// From a log-out back to the city.
struct RestartFlowController
{
    static constexpr const char* FlowName = "RestartFlow";
    static const FlowNodes& Nodes();
};

/// From a lost connection back to the city, keeping the modules.
struct ReconnectFlowController
{
    static constexpr const char* FlowName = "ReConnectFlow";
    static const FlowNodes& Nodes();

    /// Tells the modules of a reconnect that succeeded; after one that failed, tells the player and restarts. A run
    /// that a newer flow replaced does neither.
    static void OnFinished(FlowCode code);
};

} // namespace Q7::ScriptCore::BootFlow
