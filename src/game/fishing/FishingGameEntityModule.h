#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
}

namespace Q7::ScriptGame::FishingGame {

class LFishingEntityShark;
class RFishingEntityShark;
class RFishingEntitySpear;

/// The game's objects: the shark, the spears and the spear arm under the camera. It throws spears, counts the kills
/// for the finish request and plays the arm's animations. Main thread only.
class FishingGameEntityModule final : public Singleton<FishingGameEntityModule>
{
public:
    static constexpr const char* SpearArmName = "Mesh_Com_Spear";
    static constexpr const char* SpearBonePath = "Mesh_Com_Spear/Bone001";

    /// False, with the assertion logged, when the scene has no spear arm under its camera: the game cannot be
    /// entered then, since every spear would start from the world's origin.
    bool Init();
    void DeInit();
    /// In `Play`: the shark's glitter and the spears in flight.
    void Update(float dt);
    void CreateEntities();
    /// Hit or miss as the game window's gauge says; always a miss without the window.
    void ThrowSpear();
    Vector3 GetSpearTargetPos(bool miss) const;
    void OnSharkKilled();

    void PlayThrowIdle() const { PlayArm("idle"); }
    void PlayThorwAccPower() const { PlayArm("prepare"); }
    void PlayThrowPick() const { PlayArm("prepare03"); }
    void PlayStabIdle() const { PlayArm("idle02"); }
    void PlayStabAccPower() const { PlayArm("prepare01"); }
    void PlayStab() const { PlayArm("stab"); }
    void PlayStabToIdle() const { PlayArm("prepare02"); }

    Ref<Node> Root;
    Ptr<LFishingEntityShark> LShark;
    Ptr<RFishingEntityShark> RShark;
    /// Kills by row of the `Fish` table.
    OrderedMap<int32_t, int32_t> FishingCount;
    const std::vector<Ptr<RFishingEntitySpear>>& Spears() const { return m_SpearList; }

private:
    void PlayArm(const char* state) const;

    Ref<Node> m_SpearBone;
    Ref<engine::Animator> m_SpearAnim;
    std::vector<Ptr<RFishingEntitySpear>> m_SpearList;
};

} // namespace Q7::ScriptGame::FishingGame
