/*
 * Keeps the fishing game's shark, its spears and the arm that throws them. Init needs
 * FishingGameCameraModule to be initialised first, because it looks for the arm under that
 * module's virtual camera; it then creates the shark named by the game's row. ThrowSpear takes the
 * verdict from the window, picks a target and starts a reusable or new spear, and Update advances
 * the shark and the spears while the game is in Play. Kills gather in FishingCount, which
 * FishingGameMgr copies into the finish request.
 */
#include "game/fishing/FishingGameEntityModule.h"

#include "base/random/Random.h"
#include "config/store/RowOrNone.h"
#include "config/tables/fishing.h"
#include "core/log/D.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/animation/Animator.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameCameraModule.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/fishing/FishingShark.h"
#include "game/fishing/FishingSpear.h"
#include "game/fishing/UIFishingGame.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::FishingGame {
namespace {

/// A direction on the ground from a point drawn in the unit circle; none for a point at its centre.
Vector2 RandomDirection()
{
    Vector2 point;
    // Points outside the circle are drawn again; normalising points from the whole square would
    // favour the diagonals.
    do {
        point = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    } while (point.SqrMagnitude() > 1);
    return point.Magnitude() <= 1e-5f ? Vector2::Zero : point.Normalized();
}

} // namespace

bool FishingGameEntityModule::Init()
{
    // DeInit leaves the counts and the spear list in place, so they are emptied here before the
    // next game.
    FishingCount.clear();
    m_SpearList.clear();
    m_SpearBone = nullptr;
    m_SpearAnim = nullptr;
    const Ref<engine::VirtualCamera>& camera = FishingGameCameraModule::I().VirtualCamera;
    const Ref<Node> cameraNode = camera ? camera->GetNode() : nullptr;
    const Ref<Node> arm = cameraNode ? cameraNode->Find(SpearArmName) : nullptr;
    if (!arm) {
        D::I().Assert(false, "Find Mesh_Com_Spear in {0} scene failed!", FishingGameMgr::I().GameScene);
        return false;
    }
    m_SpearAnim = arm->GetComponentInChildren<engine::Animator>();
    // The path starts at the camera node, not at the arm, so it names the arm as well.
    m_SpearBone = cameraNode->Find(SpearBonePath);
    CreateEntities();
    return true;
}

void FishingGameEntityModule::CreateEntities()
{
    if (Root) {
        return;
    }
    Root = Node::Create("EntityRoot");
    const int32_t gameId = FishingGameMgr::I().GameID;
    const Ptr<XCfg::ForkFishGame> game = Cfg::RowOrNone<XCfg::ForkFishGame>(gameId);
    if (!game) {
        D::Error("Find ForkFishGame config failed! gameID = {0}", gameId);
        return;
    }
    if (game->Pool.empty()) {
        D::Error("The fishing game {0} has no fish in its pool", gameId);
        return;
    }
    // Only the first entry of the pool is used, so a game has one kind of fish.
    const int32_t fishId = game->Pool.front().FishCfgID;
    LShark = New<LFishingEntityShark>(fishId);
    // Entered at zero so that the finish request lists the fish even when none was killed.
    FishingCount[fishId] = 0;
    RShark = New<RFishingEntityShark>();
    RShark->OnCreate(LShark);
    RShark->Load(Root);
}

void FishingGameEntityModule::DeInit()
{
    if (RShark) {
        RShark->Destroy();
    }
    RShark = nullptr;
    LShark = nullptr;
    // The root and the spears go with the game's scene, in which they were made.
    Root = nullptr;
}

void FishingGameEntityModule::Update(float dt)
{
    if (FishingGameMgr::I().GameState != FishingGameState::Play) {
        return;
    }
    if (RShark) {
        RShark->Update(dt);
    }
    // The loop runs over a copy, which stays valid if a spear's update leads to ThrowSpear and the
    // list grows.
    for (const Ptr<RFishingEntitySpear>& spear : std::vector(m_SpearList)) {
        if (spear->Enable()) {
            spear->Update(dt);
        }
    }
}

void FishingGameEntityModule::OnSharkKilled()
{
    if (LShark) {
        FishingCount[LShark->CfgId()] += 1;
    }
}

void FishingGameEntityModule::ThrowSpear()
{
    if (!RShark) {
        return;
    }
    const Ptr<UIFishingGame> window = QEL::UI::WndMgr::Get<UIFishingGame>();
    // Decided as the spear leaves, so a change of the gauge during the flight does not alter the
    // target; a hidden window counts as a miss.
    const bool miss = !window || window->IsHidden() || window->IsMiss();
    const Vector3 start = m_SpearBone ? m_SpearBone->Position() : Vector3::Zero;
    const Vector3 target = GetSpearTargetPos(miss);
    Ptr<RFishingEntitySpear> spear;
    for (const Ptr<RFishingEntitySpear>& candidate : m_SpearList) {
        if (candidate->CanReuse()) {
            spear = candidate;
            break;
        }
    }
    if (!spear) {
        spear = New<RFishingEntitySpear>();
        spear->OnCreate(Root);
        m_SpearList.push_back(spear);
    }
    spear->Start(start, target, miss);
}

Vector3 FishingGameEntityModule::GetSpearTargetPos(bool miss) const
{
    if (!miss) {
        return RShark && RShark->SpearAnchor ? RShark->SpearAnchor->Position() : Vector3::Zero;
    }
    const ThrowSpearConfig& config = QEL::SingletonConfig<FishingGameConfig>::OrDefaults().ThrowSpearCfg;
    const Vector2 direction = RandomDirection();
    const float distance = Random::Range(config.MissInnerRadius, config.MissOuterRadius);
    const Vector3 shark = RShark && RShark->SharkNode() ? RShark->SharkNode()->Position() : Vector3::Zero;
    // The point lies at height 0. For a shark at x 10, z 5, direction (0.6, 0.8) and distance 10
    // it is x 16, z 13.
    return {shark.x + direction.x * distance, 0, shark.z + direction.y * distance};
}

void FishingGameEntityModule::PlayArm(const char* state) const
{
    if (m_SpearAnim) {
        m_SpearAnim->Play(state);
    }
}

} // namespace Q7::ScriptGame::FishingGame
