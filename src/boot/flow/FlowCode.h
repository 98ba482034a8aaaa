#pragma once

#include "base/text/EnumNames.h"

#include <cstdint>

namespace Q7::ScriptCore::BootFlow {

/// How a flow node, and so a flow, ended.
enum class FlowCode : int32_t
{
    None = 0,
    Success = 1,
    /// A newer flow replaced the run before its next node.
    Cancel = 2,
    /// A node threw; the context's message holds what.
    Exception = 3,
    BootAssetLoadFailed = 4,
    EntranceError = 5,
    ServerMaintain = 6,
    NeedForceUpdate = 7,
    AssetUpdateError = 8,
    GatewayTimeout = 9,
    GatewayError = 10,
    LoginFailed = 11,
    LoginTimeout = 12,
    SDKLoginFailed = 13,
};
ENUM_NAMES(FlowCode, None, Success, Cancel, Exception, BootAssetLoadFailed, EntranceError, ServerMaintain,
           NeedForceUpdate, AssetUpdateError, GatewayTimeout, GatewayError, LoginFailed, LoginTimeout, SDKLoginFailed)

} // namespace Q7::ScriptCore::BootFlow
