#include "actors/acts/ActLightningChain.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "core/resource/ResourceMgr.h"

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
    if (!m_ChainObject || !m_StartActor || !m_TargetActor) {
        return true;
    }
    // TODO(feature): the map engine's lightning-chain component, which takes the two bones, detail, displacement
    // and offsets; without it the act has nothing to draw.
    return true;
}

bool ActLightningChain::Update(const TimeDeltaInfo& info)
{
    m_ElapsedTime += info.DeltaTime;
    return m_ElapsedTime >= m_LiveTime;
}

void ActLightningChain::OnEnd(bool isCancel)
{
    if (m_ChainObject) {
        QEL::ResourceMgr::Unload(m_ChainObject);
    }
    m_ChainObject = nullptr;
    Act::OnEnd(isCancel);
}

} // namespace Q7::ScriptCore
