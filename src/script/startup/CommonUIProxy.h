#pragma once

#include "core/app/ICommonUIProxy.h"
#include "script/Fwd.h"

#include <optional>
#include <string>
#include <utility>

namespace Q7::ScriptCore {

/// The framework's way of telling the player something during the boot: a boot message box for a message, a floating
/// tip for a tip. Everything else is only logged and answered at once. Main thread only.
class CommonUIProxy final : public Object, public ICommonUIProxy
{
public:
    /// Shows the message in the boot box with one button, and answers `Ok` once it is pressed.
    Task<BtnType> ShowMessage(std::string content, std::string title, bool isForBoot, BtnType cancel,
                              BtnType ok) override;
    /// Shows the error without waiting for the player, and answers `Retry` at once.
    Task<BtnType> InternalError(std::string error, BtnType quit, BtnType retry) override;
    void FloatTips(std::string msg, float seconds) override;
    Task<BtnType> AppForceUpdate(BtnType quit, BtnType ok) override;
    Task<BtnType> ResourceUpdate(std::string msg, BtnType quit, BtnType retry) override;
    Task<> AccountBanned(int64_t endTime) override;
    Task<> DeviceBanned(int64_t endTime) override;
    Task<> AccountAlreadyBind(BtnType ok) override;
    Task<> ServerMaintenance(int64_t endTime, std::string msg, BtnType quit) override;
    Task<> OtherDeviceLogin(BtnType retry) override;
    Task<BtnType> RecconectConfirm(BtnType cancel, BtnType ok) override;
    void ShowLoadingMask() override;
    void HideLoadingMask() override;

    /// The words of the internal error that the box shows while its button is not pressed, given once. A prompt that
    /// takes the box from it for the same failure says these: they tell what failed, where the prompt's own tell only
    /// the step at which the start stopped.
    std::optional<std::string> TakeShownError() { return std::exchange(m_ShownError, std::nullopt); }

private:
    Task<> ShowError(std::string words, BtnType quit, BtnType retry);

    std::optional<std::string> m_ShownError;
    int m_ShownErrors = 0;
};

} // namespace Q7::ScriptCore
