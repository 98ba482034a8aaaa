#pragma once

#include "boot/flow/FlowNode.h"

#include <optional>

namespace Q7::ScriptCore::BootFlow {

/// Connects to the game gateway, logs the account in through the game-services SDK, and logs the chosen character in
/// at the game server. Each wait is limited to 10 s of scaled frame time.
class LoginFlowNode final : public FlowNode
{
public:
    static constexpr float TimeLimit = 10;
    static constexpr const char* BlurAssetPath = "Assets/Q7/Res/UI/Common/Control/PrefabControl/C_BlurImg.prefab";

protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) override;

private:
    engine::Task<FlowCode> ConnectGateway(base::Ptr<FlowContext> context);
    engine::Task<FlowCode> LoginSDK(base::Ptr<FlowContext> context);
    engine::Task<FlowCode> LoginGameServer(base::Ptr<FlowContext> context);
    /// An answer of -1 means maintenance; then no result is stored.
    /// The first recommended server of the server list, 0 without one; none when the list did not come in time.
    static engine::Task<std::optional<int>> QueryRecommendServerId();
    static bool HandleLoginAckErrorCode(int errorCode);
};

} // namespace Q7::ScriptCore::BootFlow
