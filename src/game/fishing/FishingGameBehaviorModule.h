#pragma once

#include "base/containers/OrderedMap.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"
#include "game/fishing/FishingGameDef.h"

#include <string>

namespace Q7::ScriptGame::FishingGame {

class ISharkBehavior;

/// The shark's state and the one behaviour that it runs at a time: short random swims and turns while it wanders,
/// a turn back whenever it leaves the sector before the camera, and its death. Main thread only.
class FishingGameBehaviorModule final : public Singleton<FishingGameBehaviorModule>
{
public:
    void Init();
    void DeInit();
    /// In `Play` and `Pause`.
    void Update(float dt);

    void EnterWander();
    void EnterAttack();
    void EnterDead();

    Ptr<ISharkBehavior> MakeWanderBehavior();
    Ptr<ISharkBehavior> MakeMoveBehavior();
    Ptr<ISharkBehavior> MakeTurnBehavior();
    Ptr<ISharkBehavior> MakeDieBehavior();
    /// Plans a turn towards the start when the shark has left its sector.
    void LimitMovementRange();

    /// Not reset between games: the next shark sets it back to `Wander` when it loads.
    FishingGame::SharkState SharkState = FishingGame::SharkState::Wander;
    const Ptr<ISharkBehavior>& CurBehavior() const { return m_CurBehavior; }

private:
    Ptr<ISharkBehavior> Behavior(const std::string& name) const;

    Ptr<ISharkBehavior> m_CurBehavior;
    OrderedMap<std::string, Ptr<ISharkBehavior>> m_SharkBehaviors;
};

} // namespace Q7::ScriptGame::FishingGame
