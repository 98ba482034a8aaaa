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

/// Bit sets in 32-bit numbers.
namespace BitwiseUtil {

/// Whether every bit of `bits` is set in `flags`.
constexpr bool BitwiseContains(int flags, int bits)
{
    return (bits & ~flags) == 0;
}
constexpr int BitwiseAdd(int flags, int bits)
{
    return flags | bits;
}
constexpr int BitwiseRemove(int flags, int bits)
{
    return flags & ~bits;
}

} // namespace BitwiseUtil

namespace StringUtil {

/// "1,200/5,000", each number in a colour tag when its colour is given.
std::string ToItemFormat(std::int64_t curVal, std::int64_t maxVal, const std::string& curColor = {},
                         const std::string& maxColor = {});

} // namespace StringUtil

} // namespace Q7::ScriptCore
