/*
 * Moves the shark by behaviours that each count down their own Time and work on the node found in
 * Bind. Start switches a behaviour on and plays its animation, and Update works only while
 * m_Enable is set. The swimming ones differ in how they compute a frame's step, while the death
 * behaviour just lets time pass and checks in End whether the game is complete.
 */
#include "game/fishing/SharkBehaviors.h"

#include "actors/actor/QELActor.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/fishing/FishingGameUtils.h"
#include "game/fishing/FishingShark.h"

#include "config/tables/fishing.h"

#include <algorithm>

namespace Q7::ScriptGame::FishingGame {

void ISharkBehavior::Bind(const Ptr<RFishingEntityShark>& target)
{
    m_Shark = target;
    m_SharkTrans = target ? target->SharkNode() : nullptr;
    m_SharkAnim = m_SharkTrans ? m_SharkTrans->GetComponentInChildren<engine::Animator>() : nullptr;
}

void ISharkBehavior::Play(const char* state) const
{
    if (m_SharkAnim) {
        m_SharkAnim->Play(state);
    }
}

void SharkBehaviorMove::Start()
{
    m_Enable = true;
    Play("swim");
}

void SharkBehaviorMove::Update(float deltaTime)
{
    if (!m_Enable) {
        return;
    }
    m_BehaviorData.Time -= deltaTime;
    // The frame that uses up the time makes no step: 0.05 left less a frame of 0.1 gives -0.05.
    if (m_BehaviorData.Time < 0 || !m_SharkTrans) {
        return;
    }
    m_SharkTrans->SetPosition(m_SharkTrans->Position() +
                              m_SharkTrans->Forward() * (m_BehaviorData.MoveSpeed * deltaTime));
}

void SharkBehaviorTurn::Start()
{
    m_Enable = true;
    Play("swim");
}

void SharkBehaviorTurn::Update(float deltaTime)
{
    if (!m_Enable) {
        return;
    }
    m_BehaviorData.Time -= deltaTime;
    if (m_BehaviorData.Time < 0 || !m_SharkTrans) {
        return;
    }
    // The same turned heading serves the step and the facing, so the shark swims along an arc. A
    // TurnSpeed of 30 over a frame of 0.1 turns it by 3.
    const Vector3 forward =
        Quaternion::AngleAxis(m_BehaviorData.TurnSpeed * deltaTime, Vector3::Up) * m_SharkTrans->Forward();
    m_SharkTrans->SetPosition(m_SharkTrans->Position() + forward * (m_BehaviorData.MoveSpeed * deltaTime));
    m_SharkTrans->SetForward(forward);
}

void SharkBehaviorMoveTo::Setup(const Ptr<RFishingEntityShark>& target, const IBehaviorData& data)
{
    SharkBehaviorOf::Setup(target, data);
    // Kept because Time counts down, while the share in Update needs the full length.
    m_Duration = m_BehaviorData.Time;
}

void SharkBehaviorMoveTo::Start()
{
    m_Enable = true;
    Play("swim");
}

void SharkBehaviorMoveTo::Update(float deltaTime)
{
    if (!m_Enable || !m_SharkTrans) {
        return;
    }
    m_BehaviorData.Time -= deltaTime;
    const Quaternion facing = Quaternion::LookRotation(m_BehaviorData.TargetDir);
    if (m_BehaviorData.Time < 0) {
        m_SharkTrans->SetPosition(m_BehaviorData.TargetPos);
        m_SharkTrans->SetRotation(facing);
        return;
    }
    const float t = m_Duration > 0 ? std::clamp(1 - m_BehaviorData.Time / m_Duration, 0.0f, 1.0f) : 1.0f;
    // Starts from the current position, not the first one, so the gap closes faster than evenly:
    // with a duration of 1, frames of 0.25 and 10 to go, a t of 0.25 leaves 7.5 and the next, 0.5,
    // leaves 3.75.
    m_SharkTrans->SetPosition(Vector3::Lerp(m_SharkTrans->Position(), m_BehaviorData.TargetPos, t));
    m_SharkTrans->SetRotation(Quaternion::Lerp(m_SharkTrans->Rotation(), facing, t));
}

void SharkBehaviorDie::Start()
{
    m_Enable = true;
    Play("die");
}

void SharkBehaviorDie::Update(float deltaTime)
{
    if (m_Enable) {
        m_BehaviorData.Time -= deltaTime;
    }
}

void SharkBehaviorDie::End()
{
    m_Enable = false;
    FishingGameMgr& game = FishingGameMgr::I();
    // A kill has to be in FishingCount by now to be counted. With a task unmet or no game row,
    // nothing is sent and the game is not paused.
    if (game.GameCfg && FishingGameUtils::CheckTaskComplete(game.GameCfg->Tasks)) {
        game.SendForkSharkGameFinishReq();
        game.PauseGame();
    }
}

} // namespace Q7::ScriptGame::FishingGame
