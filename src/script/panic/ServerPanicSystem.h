#pragma once

#include "base/bytes/Bytes.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "protocol/messages/Fwd.h"
#include "script/Fwd.h"

#include <string>

namespace Q7::ScriptCore {

/// Shows a panic of the game server to the player, uploads a picture of that screen, and posts its link to the
/// developers' chat robot. Both addresses are client settings; without them it only shows the dialog. Main thread only.
class ServerPanicSystem final : public SingletonActivableModule<ServerPanicSystem>
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool /*active*/) override { m_IsActive = true; }

    /// The screen as a PNG file of at most 960 by 540 pixels.
    static Bytes ScreenShot();

private:
    void OnServerPanic(const cspb::ServerPanicNtf& ntf);
    static Task<> Report(std::string message, std::string token);
    static Task<> PopWnd(std::string message);
    /// The picture's link; empty when the server refuses it.
    static Task<std::string> UpLoadPictureToUrl(Bytes png);
    static Task<> SendPictureToDingDing(std::string token, std::string link, std::string message);
};

} // namespace Q7::ScriptCore
