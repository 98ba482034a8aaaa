#pragma once

#include "core/Fwd.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>

namespace QEL {

/// How the framework tells the player something without knowing the game's windows. Button arguments are the
/// choices on offer; a task with a result completes with the one chosen. Main thread only.
class ICommonUIProxy
{
public:
    enum class BtnType
    {
        None,
        Ok,
        Cancel,
        Retry,
        Quit,
        Close,
    };

    virtual ~ICommonUIProxy() = default;

    virtual Task<BtnType> ShowMessage(std::string content, std::string title, bool isForBoot, BtnType cancel,
                                      BtnType ok) = 0;
    virtual Task<BtnType> InternalError(std::string error, BtnType quit, BtnType retry) = 0;
    virtual void FloatTips(std::string msg, float seconds) = 0;
    virtual Task<BtnType> AppForceUpdate(BtnType quit, BtnType ok) = 0;
    virtual Task<BtnType> ResourceUpdate(std::string msg, BtnType quit, BtnType retry) = 0;
    virtual Task<> AccountBanned(int64_t endTime) = 0;
    virtual Task<> DeviceBanned(int64_t endTime) = 0;
    virtual Task<> AccountAlreadyBind(BtnType ok) = 0;
    virtual Task<> ServerMaintenance(int64_t endTime, std::string msg, BtnType quit) = 0;
    virtual Task<> OtherDeviceLogin(BtnType retry) = 0;
    virtual Task<BtnType> RecconectConfirm(BtnType cancel, BtnType ok) = 0;
    virtual void ShowLoadingMask() = 0;
    virtual void HideLoadingMask() = 0;
};

using BtnType = ICommonUIProxy::BtnType;

} // namespace QEL
