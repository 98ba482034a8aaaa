/*
 * Runs one pooled effect from request to return. OnInit clears the act and copies the authored
 * data, Start asks for the effect and any fade-away effect, and InitializeEffect places, scales
 * and shows the main one once it is delivered. Delivery can happen inside the request or later, so
 * Start and InitializeEffect both report whether the act is over. Update then counts the run time,
 * and OnEnd picks the closing animation or the fade-away before the effects are given back.
 */
#include "actors/acts/ActEffect.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "actors/acts/ActSet.h"
#include "actors/acts/EffectActSupport.h"
#include "actors/effects/EffectManager.h"
#include "base/random/Random.h"
#include "core/log/D.h"
#include "engine/animation/Animator.h"

namespace Q7::ScriptCore {

const ActKind* ActEffectData::GetActType() const
{
    return &ActKindOf<ActEffect>("ActEffect");
}

bool ActEffect::Enable() const
{
    // A bound set whose common info forces effects closed switches this act off even when the act
    // itself is enabled. The binding is tested first because the common info is only consulted for
    // a bound set.
    return Act::Enable() && !(BindActSet && CommonInfo().forceCloseEffect);
}

void ActEffect::OnInit(ActSet&, const ActData& actData)
{
    // All run state is reset before the data is looked at, so data of another kind leaves plain
    // defaults and nothing from an earlier run.
    ResetEffectState();
    m_FadeAway.clear();
    m_PosOffset = {};
    m_IsRandomPosOffset = false;
    m_DegOffset = 0;
    m_ScaleWithParent = false;
    m_IsChild = false;
    m_IsFollowRotation = false;
    m_HaveEndAnimation = false;
    m_EndSoundName.clear();
    m_LiveTime = 0;
    m_FadeAwayObj = nullptr;
    m_FadeAwayGId = 0;
    const auto* data = dynamic_cast<const ActEffectData*>(&actData);
    if (!data) {
        return;
    }
    ReadEffectData(*data);
    m_PosOffset = data->offset;
    m_DegOffset = data->degreeOffset;
    m_ScaleWithParent = data->scaleWithParent;
    // An actor named by the inner target takes precedence over the authored target type. A target
    // type of Position yields id 0 here.
    const std::int64_t actorId = InnerTarget.targetType == ActInnerTargetType::Actor
                                     ? InnerTarget.actorId
                                     : Extensions::ActorId(data->targetType, CommonInfo());
    m_AttachedActor = ActorMgr::GetActor(actorId);
    m_IsRandomPosOffset = data->isRandomOffset;
    m_IsFollowRotation = data->followRotation;
    m_HaveEndAnimation = data->hasEndAnimation;
    m_EndSoundName = data->endSound;
    m_FadeAway = data->fadeAway;
}

Vector3 ActEffect::ScaledPosOffset() const
{
    return m_PosOffset * CommonInfo().scaleFactor;
}

bool ActEffect::Start()
{
    if (!Enable() || !RequestEffect("[ActEffect] Failed to load effect {0}, ActSet name: {1}")) {
        return true;
    }
    // The fade-away is requested at the start so that it can be ready when the act ends. Its id is
    // stored at once, because the object itself is only known when the load callback runs.
    if (!m_FadeAway.empty()) {
        if (const Ptr<Effect> fade = EffectManager::I().CreateEffect(
                m_FadeAway, -1, ForThisRun(this, &ActEffect::OnFadeAwayEffectLoaded), EffectCacheType::Normal, false)) {
            m_FadeAwayGId = fade->GId;
        }
    }
    // Each authored component is a half-range: an offset of (2, 0, 1) gives x between -2 and 2, y
    // of 0 and z between -1 and 1. The draw overwrites the authored offset, which OnInit restores
    // from the data.
    if (m_IsRandomPosOffset) {
        m_PosOffset = {base::Random::Range(-m_PosOffset.x, m_PosOffset.x),
                       base::Random::Range(-m_PosOffset.y, m_PosOffset.y),
                       base::Random::Range(-m_PosOffset.z, m_PosOffset.z)};
    }
    m_LiveTime = 0;
    // An effect that arrived inside the request and could not be placed has finished the act already.
    return IsFinished;
}

void ActEffect::OnFadeAwayEffectLoaded(const Ptr<Effect>& effect)
{
    // A late arrival is handed back here, because OnEnd has already done its cleanup. Otherwise
    // the effect is kept hidden until the act ends.
    if (IsEnded) {
        EffectManager::I().RemoveEffect(effect);
        return;
    }
    m_FadeAwayObj = effect;
    m_FadeAwayObj->SetActive(false);
}

// Returns true when the act is over because the effect could not be taken or placed, and false
// once it is showing. Showing comes last so that the effect never appears at its old place or
// size.
bool ActEffect::InitializeEffect(const Ptr<Effect>& obj)
{
    if (!TakeEffect(obj, "[ActEffect] Failed to load effect {0}, ActSet name: {1}")) {
        return true;
    }
    Vector3 pos;
    bool attach = false;
    if (!GetTargetPos(pos, attach)) {
        return true;
    }
    if (attach) {
        AttachToBone(pos);
    } else {
        m_EffectTransform->SetPosition(pos);
        PutOnGroundIfKept();
    }
    // With a prefab scale of 2, an act scale of 1.5 and a set scale factor of 2, the result is 2 *
    // 1.5 * 2 = 6. When scaling with the parent, the prefab's own scale is dropped and the result
    // is 1.5 * 2 = 3.
    const Vector3 scale = m_ScaleWithParent ? m_Scale : Vector3::Scale(m_EffectTransform->LocalScale(), m_Scale);
    m_EffectTransform->SetLocalScale(scale);
    m_EffectTransform->SetLocalRotation(m_EffectTransform->LocalRotation() *
                                        Quaternion::AngleAxis(m_DegOffset, Vector3::Up));
    m_EffectTransform->SetLocalScale(m_EffectTransform->LocalScale() * CommonInfo().scaleFactor);
    ShowEffect();
    return false;
}

// The meaning of pos depends on needAttach: an offset for the bone when true, a position to place
// the effect at when false. An inner target position overrides attaching. The only failure is a
// wanted attachment whose actor is missing or not loaded.
bool ActEffect::GetTargetPos(Vector3& pos, bool& needAttach)
{
    if (InnerTarget.targetType == ActInnerTargetType::Pos) {
        pos = InnerTarget.worldPos + ScaledPosOffset();
        needAttach = false;
        return true;
    }
    needAttach = m_IsAttach;
    if (!m_AttachedActor || !m_AttachedActor->IsLoaded()) {
        if (needAttach) {
            QEL::D::I().Log("[ActEffect] Attempt to attach to a null actor, or not loaded, ActSet: {0}, {1}",
                            BindActSet->ActSetDataName, BindActSet->Cookie);
            return false;
        }
        pos = m_TargetPos + ScaledPosOffset();
        return true;
    }
    pos = needAttach ? ScaledPosOffset() : BonePosition(*m_AttachedActor, m_AttachedBoneName) + m_PosOffset;
    return true;
}

bool ActEffect::Update(const TimeDeltaInfo& info)
{
    // Drift of up to 0.1 from the offset is tolerated; anything larger is snapped back.
    if (HoldOnActor() && (m_EffectTransform->LocalPosition() - m_PosOffset).Magnitude() > 0.1f) {
        m_EffectTransform->SetLocalPosition(m_PosOffset);
    }
    // The clock advances whether or not the effect has arrived. With a duration of 1 and steps of
    // 0.4 the act ends on the third update, at 1.2.
    m_LiveTime += info.DeltaTime;
    return m_LiveTime >= m_DurationTime;
}

void ActEffect::OnEnd(bool isCancel)
{
    StopListening();
    // An effect that was meant to end in an animation but has no animator ends like any other, fade-away included.
    const Ref<engine::Animator> animator = m_HaveEndAnimation && m_EffectObj && m_EffectObj->Obj
                                               ? m_EffectObj->Obj->GetComponentInChildren<engine::Animator>()
                                               : nullptr;
    if (animator) {
        animator->Play(engine::NameHash("End"));
    } else if (m_FadeAwayObj && m_EffectObj) {
        m_FadeAwayObj->SetActive(true);
        m_FadeAwayObj->SetPosition(m_EffectObj->Position());
        m_FadeAwayObj->SetRotation(m_EffectObj->Rotation());
        m_FadeAwayObj->SetActive(false);
    }
    // The fade-away is released on both paths, also when the end animation played and it was not
    // used. The base class ends last because the code above still reads the effect object.
    ReleaseFadeAway();
    PooledEffectAct::OnEnd(isCancel);
}

void ActEffect::ReleaseFadeAway()
{
    // Id 0 means nothing was requested, so calling this again does nothing.
    if (m_FadeAwayGId != 0) {
        EffectManager::I().RemoveEffect(m_FadeAwayGId);
    }
    m_FadeAwayGId = 0;
    m_FadeAwayObj = nullptr;
}

} // namespace Q7::ScriptCore
