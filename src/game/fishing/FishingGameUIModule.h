#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::FishingGame {

struct TEventFishingGameEnd;

/// Opens and closes the game's two windows and switches the attack buttons with the shark's state. Main thread only.
class FishingGameUIModule final : public Singleton<FishingGameUIModule>
{
public:
    void Init();
    void DeInit();

    /// Each does nothing while the game window is closed.
    void SetThrowState() const;
    void SetStabState() const;
    void NoTargetState() const;

private:
    void RegisterEvent();
    void UnRegisterEvent();
    void OnFishingGameEnd(const TEventFishingGameEnd& event);
    static void ShowButtons(bool far, bool near);
};

} // namespace Q7::ScriptGame::FishingGame
