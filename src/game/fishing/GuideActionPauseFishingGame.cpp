/*
 * Lets a tutorial step pause or resume the fishing game when it starts, with the choice held in a
 * field that is registered for reflection under the name Pause.
 */
#include "game/fishing/GuideActionPauseFishingGame.h"

#include "engine/reflect/Reflect.h"
#include "game/fishing/FishingGameMgr.h"

namespace Q7::ScriptGame::FishingGame {

void GuideActionPauseFishingGame::RegisterType()
{
    Reflect<GuideActionPauseFishingGame, Guide::GuideAction>("GuideActionPauseFishingGame")
        .Field("Pause", &GuideActionPauseFishingGame::Pause);
}

void GuideActionPauseFishingGame::OnGuideStart()
{
    if (Pause) {
        FishingGameMgr::I().PauseGame();
    } else {
        FishingGameMgr::I().ResumeGame();
    }
}

} // namespace Q7::ScriptGame::FishingGame
