#pragma once

#include "actors/acts/Act.h"
#include "core/math/TrackInfo.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

class QELActor;

/// Flies a projectile from a start to a target along an authored track, reports the hit, and can start a hit act at
/// the point of impact.
class ActTrackEffect : public Act
{
public:
    bool Enable() const override;
    void SetEnable(bool enable) override { Act::SetEnable(enable); }
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;

    void SetEffectOnGround();
    void OnHitTarget();

private:
    /// The point where a bone or an actor stands, offset by the offset scaled with the actor's model.
    static Vector3 AnchorOf(const QELActor& actor, const std::string& bone, Vector3 offset);
    void ReleaseTrack();

    std::string m_EffectPrefab;
    std::string m_RefPrefab;
    float m_TrackTime = 1;
    float m_TrackTimeRe = 1;
    Vector3 m_Scale;
    TrackDirectionType m_TrackDirection = TrackDirectionType::Fixed;
    Vector3 m_StartPosition;
    Ref<QELActor> m_StartActor;
    std::string m_StartBone;
    Vector3 m_StartPosOffset;
    std::int64_t m_TargetActorId = 0;
    Ref<QELActor> m_TargetActor;
    std::int32_t m_TargetIndex = -1;
    Vector3 m_TargetPosition;
    bool m_RandomRange = false;
    float m_RandomRangeRadius = 0;
    std::string m_TargetBone;
    Vector3 m_TargetPosOffset;
    bool m_HaveEndAnimation = false;
    bool m_IsOnGround = false;
    std::string m_TrackId;
    bool m_RandomTrackOffset = false;
    bool m_NeedFireHitEvent = false;
    Ptr<ActData> m_HitAct;

    Ref<Node> m_EffectObj;
    bool m_IsReferenced = false;
    Ptr<QEL::TrackInfo> m_Track;
    bool m_TrackLoaded = false;
    Vector3 m_StartPoint;
    Vector3 m_TargetPoint;
    float m_LiveTime = 0;
};

} // namespace Q7::ScriptCore
