#pragma once

#include <cstdint>
#include <string>

namespace QEL {

/// What the statistics, the store and customer support may know about the player. The game implements it.
class ISDKInfoProvider
{
public:
    virtual ~ISDKInfoProvider() = default;

    virtual int64_t GetPlayerID() = 0;
    virtual float GetPlayerPayTotal() = 0;
    virtual int GetLastLoginServerID() = 0;
    virtual bool GetGamePlayStatus() = 0;
    virtual std::string GetPlayerName() = 0;
    virtual bool IsInnerCharge() = 0;
    virtual int GetMainBuildingLevel() = 0;
};

} // namespace QEL
