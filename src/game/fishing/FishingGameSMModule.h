#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::FishingGame {

class FishingGameSMModule;

/// A state of the player's side; the owner is the module.
class IPlayState : public Object
{
public:
    virtual void Enter(FishingGameSMModule& owner) = 0;
    virtual void Execute(FishingGameSMModule& /*owner*/) {}
    virtual void Exit(FishingGameSMModule& owner) = 0;
};

class PlayStateIdle final : public IPlayState
{
public:
    void Enter(FishingGameSMModule& owner) override;
    void Exit(FishingGameSMModule& /*owner*/) override {}
};

/// Charges the throw while the button is held; leaving it charged throws.
class PlayStateAttack final : public IPlayState
{
public:
    void Enter(FishingGameSMModule& owner) override;
    void Exit(FishingGameSMModule& owner) override;
    bool AccPowerFinish() const;

    /// When the last throw happened, on the frame clock; 0 when the last attack ended without one.
    double ThrowSpearTime = 0;

private:
    double m_StartTime = 0;
};

class PlayStateDefense final : public IPlayState
{
public:
    void Enter(FishingGameSMModule& owner) override;
    void Exit(FishingGameSMModule& owner) override;

private:
    double m_StartTime = 0;
};

class PlayStatePause final : public IPlayState
{
public:
    void Enter(FishingGameSMModule& /*owner*/) override {}
    void Exit(FishingGameSMModule& /*owner*/) override {}
};

/// The player's side of the fishing game: the throw button moves it between idle and attack, which drive the spear
/// arm, the zoom and the throw. It does not follow the game's pause. Main thread only.
class FishingGameSMModule final : public Singleton<FishingGameSMModule>
{
public:
    void Init();
    void DeInit() {}
    /// In `Play` and `Pause`.
    void Update(float dt);

    void ToIdleState();
    /// False while attacking already, or within the cool-down after a throw.
    bool ToAttackState();
    bool ToDefenseState();
    void ToPauseState();
    bool CanStartQte() const;
    bool IsAttackToIdle() const;
    bool IsDefenseToIdle() const;

private:
    void ChangeState(const Ptr<IPlayState>& state);

    Ptr<PlayStateAttack> m_AttackState;
    Ptr<PlayStateDefense> m_DefenseState;
    Ptr<PlayStatePause> m_PauseState;
    Ptr<PlayStateIdle> m_IdleState;
    Ptr<IPlayState> m_Current;
    Ptr<IPlayState> m_Previous;
};

} // namespace Q7::ScriptGame::FishingGame
