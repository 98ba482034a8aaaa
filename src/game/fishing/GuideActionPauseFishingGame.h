#pragma once

#include "game/guide/nodes/GuideActions.h"

namespace Q7::ScriptGame::FishingGame {

/// A tutorial step that pauses the fishing game, or lets it play on.
class GuideActionPauseFishingGame final : public Guide::GuideAction
{
public:
    static void RegisterType();

    bool Pause = false;

protected:
    void OnGuideStart() override;
};

} // namespace Q7::ScriptGame::FishingGame
