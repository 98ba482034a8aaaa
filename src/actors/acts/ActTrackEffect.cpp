/*
 * Moves an effect object from a start point to a target point over a set time. `OnInit` copies the
 * data and resolves both actors, `Start` loads or finds the object and settles the two points,
 * `Update` moves it along the track, and `OnEnd` releases what was loaded. `Start` returns false
 * only when a flight is under way, and `Update` returns true on arrival. The target point is taken
 * once, so a target that moves later is not followed.
 */
#include "actors/acts/ActTrackEffect.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "actors/acts/ActSet.h"
#include "actors/acts/EffectActSupport.h"
#include "base/random/Random.h"
#include "core/frame/CoroutineMgr.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/animation/Animator.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptCore {

const ActKind* ActTrackEffectData::GetActType() const
{
    return &ActKindOf<ActTrackEffect>("ActTrackEffect");
}

// A run can switch its effects off through the common info even though the act itself is enabled;
// that switch is read only while a set is bound.
bool ActTrackEffect::Enable() const
{
    return Act::Enable() && !(BindActSet && CommonInfo().forceCloseEffect);
}

void ActTrackEffect::OnInit(ActSet& actSet, const ActData& actData)
{
    // Every field goes back to its default first, so nothing of an earlier use remains and data of
    // another type leaves only defaults.
    m_EffectPrefab.clear();
    m_RefPrefab.clear();
    m_TrackTime = 1;
    m_TrackTimeRe = 1;
    m_Scale = {};
    m_TrackDirection = TrackDirectionType::Fixed;
    m_StartPosition = {};
    m_StartActor = nullptr;
    m_StartBone.clear();
    m_StartPosOffset = {};
    m_TargetActorId = 0;
    m_TargetActor = nullptr;
    m_TargetIndex = -1;
    m_TargetPosition = {};
    m_RandomRange = false;
    m_RandomRangeRadius = 0;
    m_TargetBone.clear();
    m_TargetPosOffset = {};
    m_HaveEndAnimation = false;
    m_IsOnGround = false;
    m_TrackId.clear();
    m_RandomTrackOffset = false;
    m_NeedFireHitEvent = false;
    m_HitAct = nullptr;
    m_EffectObj = nullptr;
    m_IsReferenced = false;
    m_Track = nullptr;
    m_TrackLoaded = false;
    m_StartPoint = {};
    m_TargetPoint = {};
    m_LiveTime = 0;
    const auto* data = dynamic_cast<const ActTrackEffectData*>(&actData);
    if (!data) {
        return;
    }
    m_EffectPrefab = data->prefab;
    m_RefPrefab = data->refPrefab;
    m_TrackTime = data->trackTime;
    m_Scale = data->scale;
    m_TrackDirection = data->trackDirection;
    m_StartPosition = data->startPosition;
    const std::int64_t startId = Extensions::ActorId(data->startType, CommonInfo());
    // When no actor is found, `Start` uses the authored start position instead; the target below
    // works the same way.
    m_StartActor = ActorMgr::GetActor(startId);
    QEL::D::I().Assert(m_StartActor != nullptr,
                       "[ActTrackEffect] ActTrackEffect in '{0}' Start actor not found, id: {1}", actSet.ActSetDataName,
                       startId);
    m_StartBone = data->startBone;
    m_StartPosOffset = data->startOffset;
    m_TargetActorId = Extensions::ActorId(data->targetType, CommonInfo());
    m_TargetActor = ActorMgr::GetActor(m_TargetActorId);
    QEL::D::I().Assert(m_TargetActor != nullptr,
                       "[ActTrackEffect] ActTrackEffect in '{0}' Target actor not found, id: {1}",
                       actSet.ActSetDataName, m_TargetActorId);
    // The index comes from the run's variables, not from the act data. It stays -1 when the
    // variable is absent, and the hit report passes it on.
    const auto index = actSet.EnvironmentVariables.find(ActConst::CActEvTargetIndex);
    if (index != actSet.EnvironmentVariables.end()) {
        m_TargetIndex = index->second.GetValue<std::int32_t>(-1);
    }
    m_TargetPosition = data->targetPosition;
    m_RandomRange = data->circleRangeRandom;
    m_RandomRangeRadius = data->circleRangeRadius;
    m_TargetBone = data->targetBone;
    m_TargetPosOffset = data->targetOffset;
    m_HaveEndAnimation = data->haveEndAnimation;
    m_IsOnGround = data->keepGround;
    m_TrackId = data->trackId;
    m_RandomTrackOffset = data->randomTrackOffset;
    m_NeedFireHitEvent = data->needFireHitEvent;
    m_HitAct = data->hitAct;
}

// The offset is scaled by the model but not rotated with the actor: an offset of (0, 1, 0) on a
// model scaled by 2 puts the point 2 above the bone. Without a model the offset is used as it is.
Vector3 ActTrackEffect::AnchorOf(const QELActor& actor, const std::string& bone, Vector3 offset)
{
    if (const Ref<Node> model = actor.ActorTransform()) {
        offset = Vector3::Scale(offset, model->LocalScale());
    }
    return BonePosition(actor, bone) + offset;
}

bool ActTrackEffect::Start()
{
    // A disabled effect still reports its hit, so listeners that wait for one get it at once; the
    // hit act is not started.
    if (!Enable()) {
        OnHitTarget();
        return true;
    }
    if (m_RefPrefab.empty()) {
        m_EffectObj = QEL::ResourceMgr::LoadResource<Node>(m_EffectPrefab);
        if (!m_EffectObj) {
            QEL::D::Error("[ActTrackEffect] Failed to effect {0}.", m_EffectPrefab);
            return true;
        }
        // Hidden until it has been placed and its trails cleared. The early returns from here on
        // leave the loaded object to `OnEnd`.
        m_EffectObj->SetActive(false);
        if (m_StartActor) {
            if (!m_StartActor->IsLoaded()) {
                return true;
            }
            m_StartPoint = AnchorOf(*m_StartActor, m_StartBone, m_StartPosOffset);
        } else {
            m_StartPoint = m_StartPosition + m_StartPosOffset;
        }
        m_EffectObj->SetPosition(m_StartPoint);
        if (m_IsOnGround) {
            SetEffectOnGround();
        }
    } else {
        m_EffectObj = engine::SceneManager::FindActive(m_RefPrefab);
        if (!m_EffectObj) {
            QEL::D::Error("找不到引用光效 {0} ", m_RefPrefab);
            return true;
        }
        m_IsReferenced = true;
        // A referenced scene object starts from where it stands, so the start actor, bone and
        // offset play no part.
        m_StartPoint = m_EffectObj->Position();
    }
    // Keeps the division below away from zero; a shorter track time ends the act without a flight.
    if (m_TrackTime < 0.01f) {
        return true;
    }
    // Turns elapsed time into a fraction of the track: with a track time of 2 this is 0.5, so
    // after 0.5 the track is evaluated at 0.25.
    m_TrackTimeRe = 1 / m_TrackTime;
    m_Track = QEL::ResourceMgr::LoadResource<QEL::TrackInfo>(m_TrackId);
    if (!m_Track) {
        QEL::D::Error("[ActTrackEffect] Track '{0}' not found", m_TrackId);
        return true;
    }
    // Set before a random variant may replace the pointer, because the unload goes by track id and
    // not by the track in use.
    m_TrackLoaded = true;
    if (m_RandomTrackOffset) {
        m_Track = m_Track->GetRandomTrack();
    }
    if (m_TargetActor) {
        if (!m_TargetActor->IsLoaded()) {
            return true;
        }
        m_TargetPoint = AnchorOf(*m_TargetActor, m_TargetBone, m_TargetPosOffset);
    } else {
        m_TargetPoint = m_TargetPosition + m_TargetPosOffset;
    }
    // Scatters the point on the horizontal plane and keeps its height: an angle of 90 and a
    // distance of 2 move z by 2 and leave x almost unchanged. The distance is drawn evenly, so
    // points lie denser near the centre.
    if (m_RandomRange) {
        const float angle = static_cast<float>(base::Random::Range(0, 360)) * std::numbers::pi_v<float> / 180;
        const float distance = base::Random::Range(0.0f, m_RandomRangeRadius);
        m_TargetPoint.x += std::cos(angle) * distance;
        m_TargetPoint.z += std::sin(angle) * distance;
    }
    m_EffectObj->LookAt(m_TargetPoint);
    // Only a loaded object has its trails reset and widened and is then shown; a referenced one
    // keeps its own trails and visibility, though it is scaled below like the other.
    if (!m_IsReferenced) {
        for (const Ref<engine::TrailRenderer>& trail : m_EffectObj->GetComponentsInChildren<engine::TrailRenderer>()) {
            trail->Clear();
            trail->StartWidth *= CommonInfo().scaleFactor;
            trail->EndWidth *= CommonInfo().scaleFactor;
        }
        m_EffectObj->SetActive(true);
    }
    m_EffectObj->SetLocalScale(m_Scale * CommonInfo().scaleFactor);
    m_LiveTime = 0;
    return false;
}

void ActTrackEffect::SetEffectOnGround()
{
    SetOnGround(m_EffectObj);
}

bool ActTrackEffect::Update(const TimeDeltaInfo& info)
{
    if (!m_EffectObj || !m_Track) {
        return true;
    }
    m_LiveTime += info.DeltaTime;
    // The last step puts the object exactly on the target instead of evaluating past the end of
    // the track. The hit act joins the set before the hit is reported.
    if (m_LiveTime >= m_TrackTime) {
        m_EffectObj->SetPosition(m_TargetPoint);
        if (m_HitAct) {
            BindActSet->AppendAct(m_HitAct, {ActInnerTargetType::Pos, 0, m_TargetPoint});
        }
        OnHitTarget();
        return true;
    }
    // Positions are read back from the object, so both ends of the step include any snapping to
    // the ground and the tangent follows the path really taken.
    const Vector3 previous = m_EffectObj->Position();
    const Vector3 next = m_Track->Evaluate(m_LiveTime * m_TrackTimeRe, m_StartPoint, m_TargetPoint);
    m_EffectObj->SetPosition(next);
    if (m_IsOnGround) {
        SetEffectOnGround();
    }
    const Vector3 current = m_EffectObj->Position();
    // `Fixed` matches neither branch and keeps the rotation given in `Start`. The tangent needs a
    // step of at least 0.00001, since a shorter one gives no usable direction.
    if (m_TrackDirection == TrackDirectionType::Target) {
        m_EffectObj->SetLocalRotation(Quaternion::LookRotation(m_TargetPoint - current));
    } else if (m_TrackDirection == TrackDirectionType::Tangent && (current - previous).SqrMagnitude() >= 1e-10f) {
        m_EffectObj->SetLocalRotation(Quaternion::LookRotation(current - previous));
    }
    return false;
}

void ActTrackEffect::OnHitTarget()
{
    if (m_NeedFireHitEvent) {
        ActHelper::OnHitTarget(*BindActSet, CommonInfo().id, m_TargetIndex, ActResultType::Success);
    }
}

// The flag pairs one unload with one successful load, so calling this without a loaded track, or
// twice, unloads nothing extra.
void ActTrackEffect::ReleaseTrack()
{
    if (m_TrackLoaded) {
        QEL::ResourceMgr::UnloadAsset(m_TrackId);
    }
    m_TrackLoaded = false;
    m_Track = nullptr;
}

void ActTrackEffect::OnEnd(bool isCancel)
{
    ReleaseTrack();
    if (m_EffectObj && !m_IsReferenced) {
        const Ref<engine::Animator> animator =
            m_HaveEndAnimation ? m_EffectObj->GetComponentInChildren<engine::Animator>() : nullptr;
        // The end animation gets a delay of 3 before the object is hidden and unloaded. Without an
        // animator the object goes at once, even if the data asks for an end animation.
        if (animator) {
            animator->CrossFade(engine::NameHash("End"), 0.05f);
            // The delayed call needs its own reference, because the member is cleared before it
            // runs.
            const Ref<Node> finished = m_EffectObj;
            QEL::CoroutineMgr::DelayCall(3, [finished] {
                if (finished) {
                    finished->SetActive(false);
                    QEL::ResourceMgr::Unload(finished);
                }
            });
        } else {
            m_EffectObj->SetActive(false);
            QEL::ResourceMgr::Unload(m_EffectObj);
        }
    }
    m_EffectObj = nullptr;
    Act::OnEnd(isCancel);
}

} // namespace Q7::ScriptCore
