/*
 * Gathers the registration of the fishing game's reflected types and its two windows in one call,
 * so that the caller needs none of their headers; a further type or window that needs registering
 * belongs in this list.
 */
#include "game/fishing/FishingTypes.h"

#include "game/fishing/FishingGameCameraModule.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameGizmos.h"
#include "game/fishing/GuideActionPauseFishingGame.h"
#include "game/fishing/UIFishingGame.h"
#include "game/fishing/UIFishingGameReward.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterFishingTypes()
{
    FishingGame::FishingGameConfig::RegisterType();
    FishingGame::CameraPitchExt::RegisterType();
    FishingGame::FishingGameGizmos::RegisterType();
    FishingGame::GuideActionPauseFishingGame::RegisterType();
    WndRegistry::Register<FishingGame::UIFishingGame, FishingGame::UIFishingGameReward>();
}

} // namespace Q7::ScriptGame
