/*
 * Reads the player, log-in and app singletons at each call and keeps no copy, so an answer is as
 * current as they are.
 */
#include "script/common/SDKInfoProvider.h"

#include "core/app/GameApp.h"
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
    // Without an app the answer is false.
    const Ref<GameApp> app = GameApp::I();
    return app && app->IsInGameplayState();
}

std::string SDKInfoProvider::GetPlayerName()
{
    return LPlayer::I().PlayerName;
}

} // namespace Q7::ScriptCore
