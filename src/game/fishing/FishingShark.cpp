/*
 * Keeps the shark as two objects: a logic side with the config row and hit points, and a model
 * side with the actor, the spear bone and the glitter. Load asks for the actor, and OnModelLoaded
 * places it, finds the bone, aims the camera and starts the wandering, so those steps wait for the
 * model. Damage arrives at the logic side, which hands a death to the behaviour module.
 */
#include "game/fishing/FishingShark.h"

#include "actors/actor/ActorMgr.h"
#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/fishing.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameBehaviorModule.h"
#include "game/fishing/FishingGameCameraModule.h"
#include "game/fishing/FishingGameConfig.h"

#include <algorithm>

namespace Q7::ScriptGame::FishingGame {
namespace {

constexpr const char* kSpearAnchorPath = "Bone001/Bone008";
constexpr const char* kGlitterColor = "_AttackedColor";

const FishingGameConfig& Config()
{
    return QEL::SingletonConfig<FishingGameConfig>::OrDefaults();
}

} // namespace

LFishingEntityShark::LFishingEntityShark(int32_t fishCfgId)
{
    Cfg = Cfg::RowOrNone<XCfg::Fish>(fishCfgId);
    // Without a row the shark starts at 0 points, and CfgId, MaxHP and Attack answer 0 as well.
    CurHP = Cfg ? Cfg->Hp : 0;
}

int32_t LFishingEntityShark::CfgId() const
{
    return Cfg ? Cfg->Id : 0;
}

int32_t LFishingEntityShark::MaxHP() const
{
    return Cfg ? Cfg->Hp : 0;
}

int32_t LFishingEntityShark::Attack() const
{
    return Cfg ? Cfg->Attack : 0;
}

void LFishingEntityShark::OnHit(int32_t damage)
{
    CurHP -= damage;
    if (CurHP < 1) {
        // Brings an overshoot back to 0: 30 points less a hit of 40 give -10, which is stored as
        // 0.
        CurHP = 0;
        FishingGameBehaviorModule::I().EnterDead();
    }
}

void RFishingEntityShark::Load(const Ref<engine::Node>& parent)
{
    m_Parent = parent;
    const int32_t displayKey = L && L->Cfg ? L->Cfg->Displaykey : 0;
    const std::string path = QEL::ToDisplayKeyAssetPath(displayKey, QEL::DisplayKeyType::Prefab);
    Actor = ActorMgr::CreateActor(path, true, ActorCacheType::Cache, {this, &RFishingEntityShark::OnModelLoaded},
                                  Format("{0}-{1}", "RFishingEntityShark", L ? L->CfgId() : 0));
    if (Actor) {
        Actor->SetParent(parent, true);
    }
}

bool RFishingEntityShark::IsLoaded() const
{
    return Actor && Actor->IsLoaded() && Actor->ActorNode();
}

Ref<engine::Node> RFishingEntityShark::SharkNode() const
{
    return Actor ? Actor->ActorNode() : Ref<engine::Node>();
}

void RFishingEntityShark::OnModelLoaded(const Ref<engine::Node>& /*model*/)
{
    const CommonConfig& common = Config().CommonCfg;
    Actor->SetPosition(common.InitPos);
    Actor->SetRotation(Quaternion::Euler(0, common.InitYRotation, 0));
    if (const Ref<engine::Node> model = Actor->ActorTransform()) {
        SpearAnchor = model->Find(kSpearAnchorPath);
    }
    if (const Ref<engine::VirtualCamera>& camera = FishingGameCameraModule::I().VirtualCamera) {
        camera->LookAt = Actor->ActorNode();
    }
    // Comes last, as ISharkBehavior::Bind takes the node and its animator once, and a behaviour
    // bound before the model is there would go on without them.
    FishingGameBehaviorModule::I().EnterWander();
}

void RFishingEntityShark::Update(float dt)
{
    if (!IsLoaded() || !m_IsGlitter) {
        return;
    }
    const GlitterConfig& glitter = Config().GlitterCfg;
    m_GlitterStartTime += dt;
    // Ends the glitter before the division below, which a GlitterTime of 0 would otherwise reach.
    if (!(m_GlitterStartTime < glitter.GlitterTime)) {
        m_IsGlitter = false;
        return;
    }
    // The colour runs from black with an alpha of 1 towards GlitterColor. With a GlitterTime of
    // 0.5 and 0.25 elapsed, t is 0.5, so a red of 0.8 is sent as 0.4 and an alpha target of 0 as
    // 0.5.
    const float t = std::clamp(m_GlitterStartTime / glitter.GlitterTime, 0.0f, 1.0f);
    const Color& to = glitter.GlitterColor;
    Actor->SetColor(kGlitterColor, to.r * t, to.g * t, to.b * t, 1 + (to.a - 1) * t);
}

void RFishingEntityShark::StartGlitter()
{
    m_IsGlitter = true;
    m_GlitterStartTime = 0;
}

void RFishingEntityShark::Destroy()
{
    if (Actor) {
        ActorMgr::DestroyActor(Actor, ActorCacheType::NoCache);
        Actor = nullptr;
    }
}

} // namespace Q7::ScriptGame::FishingGame
