/*
 * Runs the player's side as a state machine whose work happens on entering and leaving a state,
 * not while it lasts. The public switches go through ChangeState, which exits the old state and
 * then enters the new one, so leaving the attack either throws or cancels depending on how long it
 * was held. The attack state's ThrowSpearTime outlives the attack and carries the cool-down to the
 * next one. Init creates the states and has to run first.
 */
#include "game/fishing/FishingGameSMModule.h"

#include "core/singleton/SingletonConfig.h"
#include "engine/loop/Time.h"
#include "game/fishing/FishingGameCameraModule.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingGameMgr.h"

namespace Q7::ScriptGame::FishingGame {
namespace {

const ThrowSpearConfig& Throw()
{
    return QEL::SingletonConfig<FishingGameConfig>::OrDefaults().ThrowSpearCfg;
}

double Now()
{
    return engine::Time::ScaledTime();
}

} // namespace

void PlayStateIdle::Enter(FishingGameSMModule& owner)
{
    FishingGameEntityModule& arm = FishingGameEntityModule::I();
    if (owner.IsAttackToIdle()) {
        FishingGameCameraModule::I().PlayZoomOut();
        arm.PlayThrowPick();
    } else if (owner.IsDefenseToIdle()) {
        arm.PlayStabToIdle();
    } else {
        arm.PlayThrowIdle();
    }
}

void PlayStateAttack::Enter(FishingGameSMModule& /*owner*/)
{
    ThrowSpearTime = 0;
    m_StartTime = Now();
    FishingGameEntityModule::I().PlayThorwAccPower();
    FishingGameCameraModule::I().PlayZoomIn();
}

void PlayStateAttack::Exit(FishingGameSMModule& /*owner*/)
{
    // A charge let go too early returns with ThrowSpearTime still 0 from Enter, so no spear flies.
    // With an AccPowerTime of 0.5 and a start at 10, leaving at 10.4 cancels and leaving at 10.6
    // throws.
    if (Now() - m_StartTime < Throw().AccPowerTime) {
        return;
    }
    m_StartTime = 0;
    ThrowSpearTime = Now();
    FishingGameEntityModule::I().ThrowSpear();
}

bool PlayStateAttack::AccPowerFinish() const
{
    return m_StartTime > 0.01 && Now() - m_StartTime > Throw().AccPowerTime;
}

void PlayStateDefense::Enter(FishingGameSMModule& /*owner*/)
{
    m_StartTime = Now();
    FishingGameEntityModule::I().PlayStabAccPower();
}

void PlayStateDefense::Exit(FishingGameSMModule& /*owner*/)
{
    FishingGameEntityModule::I().PlayStabToIdle();
}

void FishingGameSMModule::Init()
{
    m_AttackState = New<PlayStateAttack>();
    m_DefenseState = New<PlayStateDefense>();
    m_PauseState = New<PlayStatePause>();
    m_IdleState = New<PlayStateIdle>();
    // Cleared so that entering idle finds no previous state and plays the plain throw idle, and so
    // that a repeated Init does not run the exit of an older state.
    m_Current = nullptr;
    m_Previous = nullptr;
    ToIdleState();
}

void FishingGameSMModule::Update(float /*dt*/)
{
    const FishingGameState state = FishingGameMgr::I().GameState;
    if ((state == FishingGameState::Play || state == FishingGameState::Pause) && m_Current) {
        m_Current->Execute(*this);
    }
}

void FishingGameSMModule::ChangeState(const Ptr<IPlayState>& state)
{
    if (state == m_Current) {
        return;
    }
    m_Previous = m_Current;
    if (m_Previous) {
        m_Previous->Exit(*this);
    }
    // Set before Enter, because PlayStateIdle::Enter asks IsAttackToIdle, which holds only once
    // m_Current is the idle state.
    m_Current = state;
    m_Current->Enter(*this);
}

void FishingGameSMModule::ToIdleState()
{
    ChangeState(m_IdleState);
}

bool FishingGameSMModule::ToAttackState()
{
    if (!m_AttackState || m_Current == m_AttackState) {
        return false;
    }
    // After a throw at 10.6 with an AttackCD of 2, an attack at 12 is refused, as only 1.4 have
    // passed, and one at 13 goes through.
    if (Throw().AttackCD > Now() - m_AttackState->ThrowSpearTime) {
        return false;
    }
    ChangeState(m_AttackState);
    return true;
}

bool FishingGameSMModule::ToDefenseState()
{
    if (!m_DefenseState || m_Current == m_DefenseState) {
        return false;
    }
    ChangeState(m_DefenseState);
    return true;
}

void FishingGameSMModule::ToPauseState()
{
    ChangeState(m_PauseState);
}

bool FishingGameSMModule::CanStartQte() const
{
    return m_AttackState && m_Current == m_AttackState && m_AttackState->AccPowerFinish();
}

bool FishingGameSMModule::IsAttackToIdle() const
{
    return m_Current == m_IdleState && m_Previous && m_Previous == m_AttackState;
}

bool FishingGameSMModule::IsDefenseToIdle() const
{
    return m_Current == m_IdleState && m_Previous && m_Previous == m_DefenseState;
}

} // namespace Q7::ScriptGame::FishingGame
