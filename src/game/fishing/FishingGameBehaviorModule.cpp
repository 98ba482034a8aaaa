/*
 * Drives the shark by running one behaviour at a time and keeping it within range of the camera.
 * Init builds one object per behaviour name, and these are set up again with new data for each use
 * instead of being created anew. While the shark wanders, each update picks a behaviour if none is
 * running, advances it, and may then replace it with a turn back. Attack and death switch that
 * picking off; the Enter methods change the state and tell the UI module.
 */
#include "game/fishing/FishingGameBehaviorModule.h"

#include "base/random/Random.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameCameraModule.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/fishing/FishingGameUIModule.h"
#include "game/fishing/FishingShark.h"
#include "game/fishing/SharkBehaviors.h"

#include <vector>

namespace Q7::ScriptGame::FishingGame {
namespace {

const FishingGameConfig& Config()
{
    return QEL::SingletonConfig<FishingGameConfig>::OrDefaults();
}

// Null while there is no shark; the methods below test for it before use.
Ptr<RFishingEntityShark> Shark()
{
    return FishingGameEntityModule::I().RShark;
}

/// The angle between two directions in degrees; 0 when either has no length.
float AngleOf(Vector3 a, Vector3 b)
{
    // Covers a shark straight above or below the camera: its flat offset has no length, so the
    // angle counts as 0 and only the distance test can reject it.
    return a.Magnitude() * b.Magnitude() < 1e-15f ? 0.0f : Vector3::Angle(a, b);
}

} // namespace

// Must run before a behaviour is made, because the Make methods return null when a name is not
// registered. The keys have to match the names they ask for.
void FishingGameBehaviorModule::Init()
{
    m_CurBehavior = nullptr;
    m_SharkBehaviors.clear();
    m_SharkBehaviors.emplace("Move", New<SharkBehaviorMove>());
    m_SharkBehaviors.emplace("Turn", New<SharkBehaviorTurn>());
    m_SharkBehaviors.emplace("MoveTo", New<SharkBehaviorMoveTo>());
    m_SharkBehaviors.emplace("Die", New<SharkBehaviorDie>());
}

void FishingGameBehaviorModule::DeInit()
{
    m_CurBehavior = nullptr;
    m_SharkBehaviors.clear();
}

Ptr<ISharkBehavior> FishingGameBehaviorModule::Behavior(const std::string& name) const
{
    const auto found = m_SharkBehaviors.find(name);
    return found == m_SharkBehaviors.end() ? nullptr : found->second;
}

// The test keeps the UI from being set again when the shark already wanders. The running behaviour
// is left to go on.
void FishingGameBehaviorModule::EnterWander()
{
    if (SharkState != FishingGame::SharkState::Wander) {
        SharkState = FishingGame::SharkState::Wander;
        FishingGameUIModule::I().SetThrowState();
    }
}

// A behaviour still running plays to its end, but Update picks no new one in this state and no
// longer checks the range.
void FishingGameBehaviorModule::EnterAttack()
{
    if (SharkState != FishingGame::SharkState::Attack) {
        SharkState = FishingGame::SharkState::Attack;
        FishingGameUIModule::I().SetStabState();
    }
}

void FishingGameBehaviorModule::EnterDead()
{
    if (SharkState == FishingGame::SharkState::Dead) {
        return;
    }
    // Set before the calls below, so a nested EnterDead returns at once and the kill is reported a
    // single time.
    SharkState = FishingGame::SharkState::Dead;
    // Takes the place of whatever was running; the next Update starts it. Null when there is no
    // shark.
    m_CurBehavior = MakeDieBehavior();
    FishingGameEntityModule::I().OnSharkKilled();
    FishingGameUIModule::I().NoTargetState();
}

void FishingGameBehaviorModule::Update(float dt)
{
    const FishingGameState state = FishingGameMgr::I().GameState;
    if (state != FishingGameState::Play && state != FishingGameState::Pause) {
        return;
    }
    const bool isWandering = SharkState == FishingGame::SharkState::Wander;
    if (isWandering) {
        m_CurBehavior = MakeWanderBehavior();
    }
    if (m_CurBehavior) {
        // The copy keeps this behaviour alive and known even if its own update puts another into
        // m_CurBehavior.
        const Ptr<ISharkBehavior> behavior = m_CurBehavior;
        // A fresh behaviour is started and advanced in the same update.
        if (!behavior->Enable()) {
            behavior->Start();
        }
        behavior->Update(dt);
        if (behavior->IsFinish()) {
            behavior->End();
            // Cleared only if it is still the current one; otherwise a behaviour set in the
            // meantime would be lost.
            if (m_CurBehavior == behavior) {
                m_CurBehavior = nullptr;
            }
        }
    }
    if (isWandering) {
        // Comes after the movement, so it judges the new position; a turn it sets begins with the
        // next Update.
        LimitMovementRange();
    }
}

// Returns the running behaviour unchanged, so dice are rolled only when none is left. An unloaded
// shark gives null, which also drops the current behaviour.
Ptr<ISharkBehavior> FishingGameBehaviorModule::MakeWanderBehavior()
{
    const Ptr<RFishingEntityShark> shark = Shark();
    if (!shark || !shark->IsLoaded()) {
        return nullptr;
    }
    if (m_CurBehavior) {
        return m_CurBehavior;
    }
    // Each kind gets its own roll, and one of those that passed is picked. Given even rolls from 0
    // to 1, an even pick and both probabilities at 0.5, a turn comes up in 0.25 + 0.125 = 37.5
    // percent of cases and a move in the rest, since a move also fills in when neither passes.
    std::vector<Ptr<ISharkBehavior>> candidates;
    if (Random::Value() <= Config().MoveBehaviorCfg.Probability) {
        candidates.push_back(MakeMoveBehavior());
    }
    if (Random::Value() <= Config().TurnBehaviorCfg.Probability) {
        candidates.push_back(MakeTurnBehavior());
    }
    return candidates.empty() ? MakeMoveBehavior() : Random::Pick(candidates);
}

Ptr<ISharkBehavior> FishingGameBehaviorModule::MakeMoveBehavior()
{
    const Ptr<RFishingEntityShark> shark = Shark();
    const Ptr<ISharkBehavior> behavior = Behavior("Move");
    if (!shark || !behavior) {
        return nullptr;
    }
    SharkBehaviorMoveData data;
    data.Time = Config().MoveBehaviorCfg.Time;
    data.MoveSpeed = Config().MoveBehaviorCfg.Speed;
    behavior->Setup(shark, data);
    return behavior;
}

Ptr<ISharkBehavior> FishingGameBehaviorModule::MakeTurnBehavior()
{
    const Ptr<RFishingEntityShark> shark = Shark();
    const Ptr<ISharkBehavior> behavior = Behavior("Turn");
    if (!shark || !behavior) {
        return nullptr;
    }
    SharkBehaviorTurnData data;
    data.Time = Config().TurnBehaviorCfg.Time;
    data.TurnSpeed = Config().TurnBehaviorCfg.TurnSpeed;
    data.MoveSpeed = Config().TurnBehaviorCfg.MoveSpeed;
    behavior->Setup(shark, data);
    return behavior;
}

Ptr<ISharkBehavior> FishingGameBehaviorModule::MakeDieBehavior()
{
    const Ptr<RFishingEntityShark> shark = Shark();
    const Ptr<ISharkBehavior> behavior = Behavior("Die");
    if (!shark || !behavior) {
        return nullptr;
    }
    SharkBehaviorDieData data;
    data.Time = Config().SharkDieAnimTime;
    behavior->Setup(shark, data);
    return behavior;
}

// Works on the ground plane, so height is ignored. The shark may stay if its distance lies between
// the two limits and its direction is within AngleWithCam of the camera's initial forward. With
// limits 5 and 20 and an angle of 30, a shark 12 ahead and 5 aside is 13 away at about 23 degrees
// and stays; 5 ahead and 12 aside is about 67 degrees and turns back.
void FishingGameBehaviorModule::LimitMovementRange()
{
    const Ptr<RFishingEntityShark> shark = Shark();
    const Ref<Node> node = shark ? shark->SharkNode() : nullptr;
    const Ptr<ISharkBehavior> turn = Behavior("Turn");
    if (!node || !turn) {
        return;
    }
    const FishingGameConfig& config = Config();
    const Vector3 camera = FishingGameCameraModule::I().CameraPos();
    const Vector3 position = node->Position();
    const Vector3 forward = Vector3::ProjectOnPlane(FishingGameCameraModule::I().InitForward, Vector3::Up);
    const Vector3 away{position.x - camera.x, 0, position.z - camera.z};
    const float distance2 = away.SqrMagnitude();
    const MovementRange& range = config.RangeBound;
    // Compares squares, which spares a square root and needs limits that are not negative.
    if (range.MinDistToCam * range.MinDistToCam <= distance2 && distance2 <= range.MaxDistToCam * range.MaxDistToCam &&
        AngleOf(away, forward) <= range.AngleWithCam) {
        return;
    }
    // Points to the shark's initial position, not to the camera.
    const Vector3 back{config.CommonCfg.InitPos.x - position.x, 0, config.CommonCfg.InitPos.z - position.z};
    SharkBehaviorTurnData data;
    data.Time = config.TurnBehaviorCfg.Time;
    // Spreads the whole angle over the turn time: 90 degrees in 3 seconds gives 30 per second. The
    // time must not be 0.
    data.TurnSpeed = AngleOf(back, node->Forward()) / config.TurnBehaviorCfg.Time;
    data.MoveSpeed = config.TurnBehaviorCfg.MoveSpeed;
    turn->Setup(shark, data);
    m_CurBehavior = turn;
}

} // namespace Q7::ScriptGame::FishingGame
