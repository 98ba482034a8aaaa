/*
 * Describes the act data types to the engine's reflection, giving each a type name, a base where
 * one is named, and its fields. One entry point runs three groups in turn: the shared types, the
 * plain act kinds and the effect kinds. The act kinds name `ActData` as their base, so the fields
 * registered there are not listed again. Each field name repeats the spelling of its C++ member;
 * the compiler checks the member pointer but not the text, so a slip in the text does not stop the
 * build.
 */
#include "actors/acts/ActTypes.h"

#include "actors/acts/ActKindData.h"
#include "actors/acts/ActPlayables.h"
#include "actors/acts/ActSetData.h"
#include "engine/reflect/Reflect.h"

namespace Q7::ScriptCore {
namespace {

void RegisterBase()
{
    // Which fields count depends on `triggerType`: `ActSetData::Initialize` groups `DynamicTime`
    // acts by `dynamicTimeName` and `Event` acts by `eventType`. All five are registered whatever
    // the type, so a trigger can carry values that its type does not use.
    engine::Reflect<Trigger>("Trigger")
        .Field("triggerType", &Trigger::triggerType)
        .Field("time", &Trigger::time)
        .Field("eventType", &Trigger::eventType)
        .Field("dynamicTimeName", &Trigger::dynamicTimeName)
        .Field("timeOffset", &Trigger::timeOffset);
    // These four fields are common to the act kinds. `enable` decides early: an act with it off is
    // left out of all trigger groups when the set is initialised.
    engine::Reflect<ActData>("ActData")
        .Field("enable", &ActData::enable)
        .Field("trigger", &ActData::trigger)
        .Field("stopWhenCancel", &ActData::stopWhenCancel)
        .Field("createWhenCanceled", &ActData::createWhenCanceled);
    // Only the authored fields are listed. The three trigger collections are derived from
    // `actDataList` by `Initialize`, so registering them would expose data that is rebuilt anyway.
    engine::Reflect<ActSetData, Asset>("ActSetData")
        .Field("speedControlType", &ActSetData::speedControlType)
        .Field("actDataList", &ActSetData::actDataList);
    engine::Reflect<ActAsset>("ActAsset").Field("path", &ActAsset::path).Field("excluded", &ActAsset::excluded);
    // The entries of `assets` are `ActAsset` values, whose own fields are registered just above.
    engine::Reflect<ActAssetFilter, Asset>("ActAssetFilter")
        .Field("assets", &ActAssetFilter::assets)
        .Field("path", &ActAssetFilter::path);
    // The same structure is copied from a play request into a running set. `ActTrackEffect`, for
    // one, takes its hit id, its trail and object scale and its off switch from here.
    engine::Reflect<ActCommonInfo>("ActCommonInfo")
        .Field("id", &ActCommonInfo::id)
        .Field("source", &ActCommonInfo::source)
        .Field("target", &ActCommonInfo::target)
        .Field("position", &ActCommonInfo::position)
        .Field("forceCloseEffect", &ActCommonInfo::forceCloseEffect)
        .Field("scaleFactor", &ActCommonInfo::scaleFactor);
    // `time` is the only one of these fields that `Compare` looks at.
    engine::Reflect<ActPlayable>("ActPlayable")
        .Field("actSetData", &ActPlayable::actSetData)
        .Field("time", &ActPlayable::time)
        .Field("enable", &ActPlayable::enable)
        .Field("active", &ActPlayable::active)
        .Field("actCommonInfo", &ActPlayable::actCommonInfo);
    engine::Reflect<ActPlayables, Asset>("ActPlayables").Field("playables", &ActPlayables::playables);
    engine::Reflect<SimpleTrackInfo, Asset>("SimpleTrackInfo").Field("routeCurve", &SimpleTrackInfo::routeCurve);
}

// Each kind lists just the members it adds to `ActData`. A member added to one of these classes
// also needs a line in its chain to be registered.
void RegisterPlainKinds()
{
    engine::Reflect<ActAnimationData, ActData>("ActAnimationData")
        .Field("targetType", &ActAnimationData::targetType)
        .Field("animationState", &ActAnimationData::animationState)
        .Field("transitionTime", &ActAnimationData::transitionTime)
        .Field("needLookTarget", &ActAnimationData::needLookTarget)
        .Field("resetTime", &ActAnimationData::resetTime)
        .Field("loopTime", &ActAnimationData::loopTime)
        .Field("randomStart", &ActAnimationData::randomStart)
        .Field("fireEndEventWhenEnd", &ActAnimationData::fireEndEventWhenEnd)
        .Field("needFireHitEvent", &ActAnimationData::needFireHitEvent);
    engine::Reflect<ActCameraShakeData, ActData>("ActCameraShakeData")
        .Field("duration", &ActCameraShakeData::duration)
        .Field("onlySelfEnable", &ActCameraShakeData::onlySelfEnable)
        .Field("rangeCurve", &ActCameraShakeData::rangeCurve)
        .Field("speedCurve", &ActCameraShakeData::speedCurve);
    engine::Reflect<ActLoopData, ActData>("ActLoopData")
        .Field("actData", &ActLoopData::actData)
        .Field("loopTime", &ActLoopData::loopTime)
        .Field("intervalTime", &ActLoopData::intervalTime);
    // This kind registers no fields of its own, but it still needs an entry to be known by name
    // with `ActData` as its base.
    engine::Reflect<ActPlayablesRunnerData, ActData>("ActPlayablesRunnerData");
    // `ActSound::OnInit` reads all three; `is3DSound` has an effect only when `playActorType`
    // leads to an actor.
    engine::Reflect<ActSoundData, ActData>("ActSoundData")
        .Field("soundEvent", &ActSoundData::soundEvent)
        .Field("playActorType", &ActSoundData::playActorType)
        .Field("is3DSound", &ActSoundData::is3DSound);
}

void RegisterEffectKinds()
{
    // Field names belong to their own type, and similar ones differ in spelling: this kind has
    // `hasEndAnimation` where `ActTrackEffectData` has `haveEndAnimation`. Copying a line from one
    // chain to another therefore needs care.
    engine::Reflect<ActEffectData, ActData>("ActEffectData")
        .Field("prefab", &ActEffectData::prefab)
        .Field("time", &ActEffectData::time)
        .Field("targetPosition", &ActEffectData::targetPosition)
        .Field("offset", &ActEffectData::offset)
        .Field("degreeOffset", &ActEffectData::degreeOffset)
        .Field("scaleWithParent", &ActEffectData::scaleWithParent)
        .Field("scale", &ActEffectData::scale)
        .Field("bone", &ActEffectData::bone)
        .Field("targetType", &ActEffectData::targetType)
        .Field("isAttach", &ActEffectData::isAttach)
        .Field("isRandomOffset", &ActEffectData::isRandomOffset)
        .Field("keepGround", &ActEffectData::keepGround)
        .Field("followRotation", &ActEffectData::followRotation)
        .Field("hasEndAnimation", &ActEffectData::hasEndAnimation)
        .Field("endSound", &ActEffectData::endSound)
        .Field("fadeAway", &ActEffectData::fadeAway);
    engine::Reflect<ActEventEffectData, ActData>("ActEventEffectData")
        .Field("prefab", &ActEventEffectData::prefab)
        .Field("time", &ActEventEffectData::time)
        .Field("bone", &ActEventEffectData::bone)
        .Field("targetType", &ActEventEffectData::targetType)
        .Field("keepGround", &ActEventEffectData::keepGround)
        .Field("scale", &ActEventEffectData::scale)
        .Field("isAttach", &ActEventEffectData::isAttach)
        .Field("receiveEvent", &ActEventEffectData::receiveEvent)
        .Field("fireEvent", &ActEventEffectData::fireEvent)
        .Field("fireTime", &ActEventEffectData::fireTime);
    // `ActTrackEffect::OnInit` copies all of these, but some switch others off. A non-empty
    // `refPrefab` means that `prefab` and the start fields no longer shape the flight, and
    // `circleRangeRadius` counts only with `circleRangeRandom`. `hitAct` holds the data of a
    // further act, started on arrival.
    engine::Reflect<ActTrackEffectData, ActData>("ActTrackEffectData")
        .Field("prefab", &ActTrackEffectData::prefab)
        .Field("refPrefab", &ActTrackEffectData::refPrefab)
        .Field("trackTime", &ActTrackEffectData::trackTime)
        .Field("scale", &ActTrackEffectData::scale)
        .Field("trackDirection", &ActTrackEffectData::trackDirection)
        .Field("startType", &ActTrackEffectData::startType)
        .Field("startPosition", &ActTrackEffectData::startPosition)
        .Field("startBone", &ActTrackEffectData::startBone)
        .Field("startOffset", &ActTrackEffectData::startOffset)
        .Field("targetType", &ActTrackEffectData::targetType)
        .Field("targetPosition", &ActTrackEffectData::targetPosition)
        .Field("targetBone", &ActTrackEffectData::targetBone)
        .Field("targetOffset", &ActTrackEffectData::targetOffset)
        .Field("circleRangeRandom", &ActTrackEffectData::circleRangeRandom)
        .Field("circleRangeRadius", &ActTrackEffectData::circleRangeRadius)
        .Field("haveEndAnimation", &ActTrackEffectData::haveEndAnimation)
        .Field("keepGround", &ActTrackEffectData::keepGround)
        .Field("trackId", &ActTrackEffectData::trackId)
        .Field("randomTrackOffset", &ActTrackEffectData::randomTrackOffset)
        .Field("needFireHitEvent", &ActTrackEffectData::needFireHitEvent)
        .Field("hitAct", &ActTrackEffectData::hitAct);
    // The start and target fields share their names with those of `ActTrackEffectData` but are
    // separate members, so they are registered here again and not inherited from `ActData`.
    engine::Reflect<ActLinkEffectData, ActData>("ActLinkEffectData")
        .Field("prefab", &ActLinkEffectData::prefab)
        .Field("width", &ActLinkEffectData::width)
        .Field("liveTime", &ActLinkEffectData::liveTime)
        .Field("fadeAwayWidth", &ActLinkEffectData::fadeAwayWidth)
        .Field("startType", &ActLinkEffectData::startType)
        .Field("startBone", &ActLinkEffectData::startBone)
        .Field("targetType", &ActLinkEffectData::targetType)
        .Field("targetBone", &ActLinkEffectData::targetBone);
    engine::Reflect<ActLightningChainData, ActData>("ActLightningChainData")
        .Field("liveTime", &ActLightningChainData::liveTime)
        .Field("prefab", &ActLightningChainData::prefab)
        .Field("detail", &ActLightningChainData::detail)
        .Field("displacement", &ActLightningChainData::displacement)
        .Field("startType", &ActLightningChainData::startType)
        .Field("startBone", &ActLightningChainData::startBone)
        .Field("startOffset", &ActLightningChainData::startOffset)
        .Field("targetType", &ActLightningChainData::targetType)
        .Field("targetBone", &ActLightningChainData::targetBone)
        .Field("targetOffset", &ActLightningChainData::targetOffset);
    // Registered without a base: it is not an act kind and has no trigger or `enable` of its own.
    engine::Reflect<SimpleTrackData>("SimpleTrackData")
        .Field("trackMode", &SimpleTrackData::trackMode)
        .Field("oncePeriodTime", &SimpleTrackData::oncePeriodTime)
        .Field("periodCnt", &SimpleTrackData::periodCnt)
        .Field("simpleTrackId", &SimpleTrackData::simpleTrackId);
    engine::Reflect<ActGlitterData, ActData>("ActGlitterData")
        .Field("targetType", &ActGlitterData::targetType)
        .Field("color", &ActGlitterData::color)
        .Field("fresnelCol", &ActGlitterData::fresnelCol)
        .Field("fresnelInt", &ActGlitterData::fresnelInt)
        .Field("trackData", &ActGlitterData::trackData);
}

} // namespace

// Orders playables by time alone, with a three-way result: times 0.5 and 1 give -1, 1 and 0.5 give
// 1, and equal times give 0 even if the playables differ otherwise. A sort predicate would test
// the result for being below zero, as `SortByCompare` does for acts.
int ActPlayable::Compare(const ActPlayable& left, const ActPlayable& right)
{
    if (left.time > right.time) {
        return 1;
    }
    return left.time == right.time ? 0 : -1;
}

void RegisterActTypes()
{
    // The shared types go first, so `ActData` is already registered when the kinds that name it as
    // their base follow.
    RegisterBase();
    RegisterPlainKinds();
    RegisterEffectKinds();
}

} // namespace Q7::ScriptCore
