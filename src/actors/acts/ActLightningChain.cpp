/*
 * Loads a lightning prefab, points its chain component at two actors and keeps it for a set time.
 * OnInit resolves the actors and copies the settings, Start loads and configures the object, and
 * Update only counts time. OnEnd unloads whatever Start managed to load, so the early exits in
 * Start need no cleanup of their own.
 */
#include "actors/acts/ActLightningChain.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "actors/acts/EffectActSupport.h"
#include "core/resource/ResourceMgr.h"
#include "map/effects/LightningChain.h"

namespace Q7::ScriptCore {

const ActKind* ActLightningChainData::GetActType() const
{
    return &ActKindOf<ActLightningChain>("ActLightningChain");
}

void ActLightningChain::OnInit(ActSet&, const ActData& actData)
{
    m_AssetPath.clear();
    m_Detail = 1;
    m_Displacement = 15;
    m_LiveTime = 1;
    m_StartBoneName.clear();
    m_TargetBoneName.clear();
    m_StartOffset = {};
    m_TargetOffset = {};
    m_StartActor = nullptr;
    m_TargetActor = nullptr;
    m_ElapsedTime = 0;
    m_ChainObject = nullptr;
    m_LightningChain = nullptr;
    const auto* data = dynamic_cast<const ActLightningChainData*>(&actData);
    if (!data) {
        return;
    }
    m_AssetPath = data->prefab;
    m_Detail = data->detail;
    m_Displacement = data->displacement;
    m_LiveTime = data->liveTime;
    m_StartActor = ActorMgr::GetActor(Extensions::ActorId(data->startType, CommonInfo()));
    m_StartBoneName = data->startBone;
    m_StartOffset = data->startOffset;
    m_TargetActor = ActorMgr::GetActor(Extensions::ActorId(data->targetType, CommonInfo()));
    m_TargetBoneName = data->targetBone;
    m_TargetOffset = data->targetOffset;
}

bool ActLightningChain::Start()
{
    m_ChainObject = QEL::ResourceMgr::LoadResource<Node>(m_AssetPath);
    if (!m_ChainObject) {
        return true;
    }
    m_LightningChain = m_ChainObject->GetComponentInChildren<QEL::Map::LightningChain>(true);
    // The object is already loaded here and stays in m_ChainObject, where OnEnd finds it for
    // unloading.
    if (!m_LightningChain || !m_StartActor || !m_TargetActor) {
        return true;
    }
    m_LightningChain->start = BoneOrModel(*m_StartActor, m_StartBoneName);
    m_LightningChain->target = BoneOrModel(*m_TargetActor, m_TargetBoneName);
    m_LightningChain->detail = m_Detail;
    m_LightningChain->displacement = m_Displacement;
    m_LightningChain->startOffset = m_StartOffset;
    m_LightningChain->targetOffset = m_TargetOffset;
    // Activation comes after the end points and shape are set, so the chain is not switched on
    // with the prefab's own values.
    m_ChainObject->SetActive(true);
    return false;
}

bool ActLightningChain::Update(const TimeDeltaInfo& info)
{
    m_ElapsedTime += info.DeltaTime;
    // A live time of 0 ends the act on its first update.
    return m_ElapsedTime >= m_LiveTime;
}

void ActLightningChain::OnEnd(bool isCancel)
{
    if (m_ChainObject) {
        QEL::ResourceMgr::Unload(m_ChainObject);
    }
    // Both references go together, because the component belongs to the object just unloaded.
    m_ChainObject = nullptr;
    m_LightningChain = nullptr;
    Act::OnEnd(isCancel);
}

} // namespace Q7::ScriptCore
