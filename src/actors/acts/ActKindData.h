/*
 * Carries authored settings into the acts, which receive them as a constant ActData reference in
 * OnInit. GetActType ties a data class to the act that runs it. The effect, event effect, glitter,
 * lightning chain, link and loop acts cast the reference back to their own class and stay at their
 * defaults if it does not match. They copy what they need, so running an act does not change its
 * data.
 */
#pragma once

#include "actors/acts/ActData.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Vector3.h"

#include <cstdint>
#include <string>

// The data of each act kind, as designers author it. Paths name assets; bones name nodes below an actor's model.

namespace Q7::ScriptCore {

using base::Color;
using base::Curve;

class ActAnimationData : public ActData
{
public:
    TargetType targetType = TargetType::Source;
    std::string animationState;
    float transitionTime = 0;
    bool needLookTarget = true;
    float resetTime = 0;
    bool loopTime = false;
    bool randomStart = false;
    bool fireEndEventWhenEnd = true;
    bool needFireHitEvent = true;

    const ActKind* GetActType() const override;
};

class ActCameraShakeData : public ActData
{
public:
    float duration = 0.1f;
    bool onlySelfEnable = true;
    Curve rangeCurve;
    Curve speedCurve;

    const ActKind* GetActType() const override;
};

class ActLoopData : public ActData
{
public:
    // The same data is appended to the set for each pass, so the passes share one description.
    Ptr<ActData> actData;
    // A number of passes, not a duration: 3 appends the act three times, and anything below 1
    // appends nothing.
    std::int32_t loopTime = 0;
    // Time between passes. At most one pass is added per update, so 0 does not start them all at
    // once.
    float intervalTime = 0;

    const ActKind* GetActType() const override;
};

/// The runner takes its list from the set's variable "playables".
class ActPlayablesRunnerData : public ActData
{
public:
    const ActKind* GetActType() const override;
};

class ActSoundData : public ActData
{
public:
    std::string soundEvent;
    TargetType playActorType = TargetType::Source;
    bool is3DSound = false;

    const ActKind* GetActType() const override;
};

class ActEffectData : public ActData
{
public:
    std::string prefab;
    float time = 0;
    Vector3 targetPosition;
    // With isRandomOffset set, each component is the largest distance either way along its axis
    // instead of a fixed shift.
    Vector3 offset;
    float degreeOffset = 0;
    // When true, scale replaces the prefab's local scale; when false, the two are multiplied.
    bool scaleWithParent = false;
    Vector3 scale{1, 1, 1};
    std::string bone;
    // Only a fallback when the act has an inner target that names an actor or a position.
    TargetType targetType = TargetType::Source;
    bool isAttach = false;
    bool isRandomOffset = false;
    bool keepGround = false;
    bool followRotation = false;
    // Plays the state "End" on an animator found in the effect. Without such an animator, fadeAway
    // applies as usual.
    bool hasEndAnimation = false;
    std::string endSound;
    // Empty means no fade-away effect is requested.
    std::string fadeAway;

    const ActKind* GetActType() const override;
};

class ActEventEffectData : public ActData
{
public:
    std::string prefab;
    float time = 0;
    std::string bone;
    TargetType targetType = TargetType::Source;
    bool keepGround = false;
    Vector3 scale{1, 1, 1};
    bool isAttach = false;
    ActExternalEventTriggerType receiveEvent = ActExternalEventTriggerType::None;
    ActEventTriggerType fireEvent = ActEventTriggerType::SkillHit;
    // Delay counted from the received event, not from the start of the act. No hit is reported if
    // the act's duration runs out first.
    float fireTime = 0;

    const ActKind* GetActType() const override;
};

class ActTrackEffectData : public ActData
{
public:
    std::string prefab;
    /// The name of an object in the scene that flies in place of a model of its own.
    std::string refPrefab;
    float trackTime = 1;
    Vector3 scale;
    TrackDirectionType trackDirection = TrackDirectionType::Fixed;
    TargetType startType = TargetType::Source;
    Vector3 startPosition;
    std::string startBone;
    Vector3 startOffset;
    TargetType targetType = TargetType::Source;
    Vector3 targetPosition;
    std::string targetBone;
    Vector3 targetOffset;
    bool circleRangeRandom = false;
    float circleRangeRadius = 0;
    bool haveEndAnimation = false;
    bool keepGround = false;
    /// The path of a `TrackInfo`.
    std::string trackId;
    bool randomTrackOffset = false;
    bool needFireHitEvent = false;
    Ptr<ActData> hitAct;

    const ActKind* GetActType() const override;
};

class ActLinkEffectData : public ActData
{
public:
    std::string prefab;
    float width = 1;
    // Below 0.01 the link is not shown at all.
    float liveTime = 1;
    float fadeAwayWidth = 0;
    TargetType startType = TargetType::Source;
    std::string startBone;
    TargetType targetType = TargetType::Source;
    // If empty or not found, the link looks for a child of the target's model with a bone-like
    // name, then uses the model itself.
    std::string targetBone;

    const ActKind* GetActType() const override;
};

class ActLightningChainData : public ActData
{
public:
    float liveTime = 1;
    std::string prefab;
    float detail = 1;
    float displacement = 15;
    TargetType startType = TargetType::Source;
    std::string startBone;
    Vector3 startOffset;
    TargetType targetType = TargetType::Source;
    // Resolved against the target actor; the chain is not shown if that actor or the start actor
    // is missing.
    std::string targetBone;
    Vector3 targetOffset;

    const ActKind* GetActType() const override;
};

/// How a glitter follows its curve.
struct SimpleTrackData
{
    ActGlitterTrackMode trackMode = ActGlitterTrackMode::Period;
    // Length of one flash. It has no effect on timing outside Period mode.
    float oncePeriodTime = 0;
    std::int32_t periodCnt = 0;
    /// The path of a `SimpleTrackInfo`.
    std::string simpleTrackId;
};

class ActGlitterData : public ActData
{
public:
    TargetType targetType = TargetType::Source;
    // The colour reached when the curve is at 1; lower values blend towards it from opaque black.
    Color color{0, 0, 0, 0};
    Color fresnelCol{0, 0, 0, 0};
    // Multiplied by the curve value at each update, whereas fresnelCol is written as it stands.
    float fresnelInt = 0;
    SimpleTrackData trackData;

    const ActKind* GetActType() const override;
};

} // namespace Q7::ScriptCore
