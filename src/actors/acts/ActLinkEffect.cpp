/*
 * Draws a line from one actor to another and moves its ends along with them. Start loads the
 * prefab, finds its line renderer and settles which node each end follows. RefreshEffect copies
 * the node positions into the line, once before it is shown and again at each update. OnEnd
 * unloads the object, including one left behind when Start gave up after loading it.
 */
#include "actors/acts/ActLinkEffect.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/LineRenderer.h"

namespace Q7::ScriptCore {

const ActKind* ActLinkEffectData::GetActType() const
{
    return &ActKindOf<ActLinkEffect>("ActLinkEffect");
}

void ActLinkEffect::OnInit(ActSet&, const ActData& actData)
{
    m_Prefab.clear();
    m_Width = 1;
    m_LiveTime = 1;
    m_FadeAwayWidth = 0.1f;
    m_StartActor = nullptr;
    m_StartBone.clear();
    m_TargetActor = nullptr;
    m_TargetBone.clear();
    m_EffectObj = nullptr;
    m_LineRenderer = nullptr;
    m_TimeElapsed = 0;
    m_StartTransform = nullptr;
    m_StartPosition = {};
    m_TargetTransform = nullptr;
    m_TargetPosition = {};
    const auto* data = dynamic_cast<const ActLinkEffectData*>(&actData);
    if (!data) {
        return;
    }
    m_Prefab = data->prefab;
    m_Width = data->width;
    m_LiveTime = data->liveTime;
    m_FadeAwayWidth = data->fadeAwayWidth;
    m_StartActor = ActorMgr::GetActor(Extensions::ActorId(data->startType, CommonInfo()));
    m_StartBone = data->startBone;
    m_TargetActor = ActorMgr::GetActor(Extensions::ActorId(data->targetType, CommonInfo()));
    m_TargetBone = data->targetBone;
}

namespace {

// Looks only at direct children, in order, and returns the first whose name contains one of the
// markers, or null. The match is case-sensitive: "Bip01" is accepted and "bone_root" is not. The
// model must not be null.
Ref<Node> FirstBoneLikeChild(const Ref<Node>& model)
{
    for (const Ptr<Node>& child : model->Children()) {
        const std::string& name = child->Name;
        if (name.find("Bone") != std::string::npos || name.find("Bip") != std::string::npos ||
            name.find("Dummy") != std::string::npos) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

bool ActLinkEffect::Start()
{
    if (!Enable() || m_LiveTime < 0.01f) {
        return true;
    }
    m_TimeElapsed = 0;
    // The start actor is mandatory, while the target actor is checked separately below.
    if (!m_StartActor) {
        return true;
    }
    m_EffectObj = QEL::ResourceMgr::LoadResource<Node>(m_Prefab);
    if (!m_EffectObj) {
        QEL::D::Error("加载光效资源 {0} 失败.", m_Prefab);
        return true;
    }
    m_LineRenderer = m_EffectObj->GetComponentInChildren<engine::LineRenderer>(true);
    if (!m_LineRenderer) {
        QEL::D::Error("加载光效资源 {0} 失败, 没有 LineRenderer 对象.", m_Prefab);
        return true;
    }
    // Kept hidden until the end points are known, so the prefab's own line does not show.
    m_EffectObj->SetActive(false);
    m_StartTransform = m_StartActor->FindTransformInChild(m_StartBone);
    if (m_TargetActor && m_TargetActor->IsLoaded()) {
        if (!m_TargetBone.empty()) {
            m_TargetTransform = m_TargetActor->FindTransformInChild(m_TargetBone);
        }
        const Ref<Node> model = m_TargetActor->ActorTransform();
        // The target end is chosen in steps: the named bone, then a bone-like child, then the
        // model itself with a warning. An empty bone name goes straight to the second step.
        if (!m_TargetTransform && model) {
            m_TargetTransform = FirstBoneLikeChild(model);
        }
        if (!m_TargetTransform) {
            QEL::D::I().Warning("尝试获取骨骼失败, name = {0}", m_TargetBone);
            m_TargetTransform = model;
        }
    }
    // Must come before activation so that the line is first shown at its real positions.
    RefreshEffect();
    m_EffectObj->SetActive(true);
    return false;
}

void ActLinkEffect::RefreshEffect()
{
    // If a node is null, its end keeps the last stored position.
    if (m_StartTransform) {
        m_StartPosition = m_StartTransform->Position();
    }
    if (m_TargetTransform) {
        m_TargetPosition = m_TargetTransform->Position();
    }
    m_LineRenderer->Positions = {m_StartPosition, m_TargetPosition};
    // Both ends get the same width, so the line does not taper.
    m_LineRenderer->StartWidth = m_Width;
    m_LineRenderer->EndWidth = m_Width;
}

bool ActLinkEffect::Update(const TimeDeltaInfo& info)
{
    if (!m_EffectObj || !m_LineRenderer) {
        return true;
    }
    m_TimeElapsed += info.DeltaTime;
    // The limit itself still counts as alive: with a live time of 1 the line is refreshed at
    // exactly 1 and ends on the next positive step.
    if (m_TimeElapsed > m_LiveTime) {
        return true;
    }
    RefreshEffect();
    return false;
}

void ActLinkEffect::OnEnd(bool isCancel)
{
    if (m_EffectObj) {
        QEL::ResourceMgr::Unload(m_EffectObj);
    }
    // Cleared after unloading, so a repeated call does not unload twice and Update would report
    // the act as finished.
    m_EffectObj = nullptr;
    m_LineRenderer = nullptr;
    Act::OnEnd(isCancel);
}

} // namespace Q7::ScriptCore
