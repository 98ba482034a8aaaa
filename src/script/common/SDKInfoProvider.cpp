#include "script/common/SDKInfoProvider.h"

#include "core/app/GameApp.h"
#include "core/text/NumberFormat.h"
#include "online/login/LLogin.h"
#include "script/player/LPlayer.h"

namespace Q7::ScriptCore {

int64_t SDKInfoProvider::GetPlayerID()
{
    return LPlayer::I().PlayerId;
}

int SDKInfoProvider::GetLastLoginServerID()
{
    return LLogin::I().GetLoginServerID();
}

bool SDKInfoProvider::GetGamePlayStatus()
{
    const Ref<GameApp> app = GameApp::I();
    return app && app->IsInGameplayState();
}

std::string SDKInfoProvider::GetPlayerName()
{
    return LPlayer::I().PlayerName;
}

namespace StringUtil {
namespace {

std::string Coloured(std::int64_t value, const std::string& colour)
{
    const std::string number = Common::FormatNumberThousands(value);
    return colour.empty() ? number : "<color=" + colour + ">" + number + "</color>";
}

} // namespace

std::string ToItemFormat(std::int64_t curVal, std::int64_t maxVal, const std::string& curColor,
                         const std::string& maxColor)
{
    std::string text;
    text.reserve(256);
    text += Coloured(curVal, curColor);
    text += '/';
    text += Coloured(maxVal, maxColor);
    return text;
}

} // namespace StringUtil
} // namespace Q7::ScriptCore
