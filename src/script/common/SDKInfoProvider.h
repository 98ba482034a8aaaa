#pragma once

#include "core/app/ISDKInfoProvider.h"
#include "script/Fwd.h"

namespace Q7::ScriptCore {

/// What the SDK layer may know of the player, from the player record and the game log-in. The boot installs it.
/// Main thread only.
class SDKInfoProvider final : public Object, public ISDKInfoProvider
{
public:
    int64_t GetPlayerID() override;
    float GetPlayerPayTotal() override { return 0; }
    int GetLastLoginServerID() override;
    bool GetGamePlayStatus() override;
    /// Empty before the first answer of the server.
    std::string GetPlayerName() override;
    bool IsInnerCharge() override { return false; }
    int GetMainBuildingLevel() override { return 0; }
};

} // namespace Q7::ScriptCore
