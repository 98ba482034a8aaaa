/*
 * Adapts the engine::Animator component on a model's node to the animator interface that the actor
 * code uses. The component is looked up at construction; playback, state queries and parameters
 * then go straight to it, while root, body, inverse kinematics, look-at and recorder values are
 * read and written in its rig through Rig(). Each path to the component tests it for null first,
 * so without one the setters do nothing and the getters give a neutral value. Layer arguments are
 * accepted throughout but have no effect, and time moves on when UpdateAnimator() is called.
 */
#include "actors/animation/EngineAnimator.h"

#include "base/log/Log.h"
#include "engine/scene/Node.h"

#include <optional>

namespace Q7::ScriptCore {

namespace {

// Turns an offset of exactly zero into an empty optional, so the engine sees "no start time given"
// instead of an explicit 0. An offset of 0.25 is passed as 0.25, and negative offsets pass through
// as well.
std::optional<float> Offset(float normalizedTimeOffset)
{
    return normalizedTimeOffset != 0 ? std::optional<float>(normalizedTimeOffset) : std::nullopt;
}

} // namespace

// The argument has been moved into the base by the time the body runs, so everything below reads
// mGameObject instead. The component is looked up here and nowhere else: one that is added to the
// node later is not picked up by this object.
EngineAnimator::EngineAnimator(Ref<engine::Node> gameObject) : AnimatorBase(std::move(gameObject))
{
    mAnimator = mGameObject ? mGameObject->GetComponent<engine::Animator>() : nullptr;
    if (!mAnimator) {
        // A null node also ends up here, hence the test before Path() is called; the message then
        // ends without a path.
        LogError("An animated model has no animator: " + (mGameObject ? mGameObject->Path() : std::string()));
        return;
    }
    // A missing controller is not logged as an error. The component stays in use and only the
    // parameter table remains empty.
    if (!mAnimator->Controller()) {
        return;
    }
    for (const engine::AnimatorParameter& parameter : mAnimator->Controller()->Parameters) {
        // The reference is valid until the next emplace_back, which may move the elements, so it
        // must not be kept beyond this iteration.
        AnimationParameterInfo& info = mParameters.emplace_back();
        info.name = parameter.Name;
        info.nameHash = NameHash(parameter.Name).Value;
        info.type = parameter.Type;
        // One default feeds all three typed fields, whatever the parameter's type. A default of
        // 2.5 is stored as 2.5, as the integer 2 because the cast cuts the fraction, and as true;
        // a default of 0 gives 0, 0 and false.
        info.defaultFloat = parameter.Default;
        info.defaultInt = static_cast<int>(parameter.Default);
        info.defaultBool = parameter.Default != 0;
    }
}

// Gives a pointer into the component, which owns the rig. Callers test it for null and use it at
// once instead of storing it. It allows writing even though the method is const.
engine::AnimatorRig* EngineAnimator::Rig() const
{
    return mAnimator ? &mAnimator->Rig : nullptr;
}

// The one place here that advances the engine's animator. The inherited per-frame Update() is a
// no-op in this class, so the owner has to call this with the elapsed time for anything to move.
void EngineAnimator::UpdateAnimator(float deltaTime)
{
    if (mAnimator) {
        mAnimator->Step(deltaTime);
    }
}

// ---- Playing

void EngineAnimator::Play(NameHash state)
{
    if (mAnimator) {
        mAnimator->Play(state);
    }
}

void EngineAnimator::Play(NameHash state, int /*layer*/)
{
    Play(state);
}

void EngineAnimator::Play(NameHash state, int /*layer*/, float normalizedTime)
{
    // The time asked for is passed on: dropped, the state played from the engine's default time instead.
    if (mAnimator) {
        mAnimator->Play(state, normalizedTime);
    }
}

// Passes an explicit start of 0, unlike Play(state), which leaves the start time to the engine.
void EngineAnimator::PlayInFixedTime(NameHash state, int /*layer*/)
{
    if (mAnimator) {
        mAnimator->Play(state, 0.0f);
    }
}

// Converts a start time in seconds into the normalized time that the engine's Play takes, by
// dividing by the state's length: 0.5 seconds into a 2 second state becomes 0.25.
void EngineAnimator::PlayInFixedTime(NameHash state, int /*layer*/, float fixedTime)
{
    if (mAnimator) {
        // The state is looked up just for its length. With no controller or an unknown state the
        // length counts as 0, and the request still goes to the engine.
        const engine::AnimatorState* target =
            mAnimator->Controller() ? mAnimator->Controller()->FindState(state) : nullptr;
        const float length = target != nullptr ? target->Length() : 0;
        // The test keeps a state of zero length from causing a division by zero; such a state
        // starts at 0. The result is not clamped, so 3 seconds into a 2 second state is passed as
        // 1.5.
        mAnimator->Play(state, length > 0 ? fixedTime / length : 0);
    }
}

// The duration is handed on in normalized units, as given. The last argument, the point within the
// transition to begin at, has no effect.
void EngineAnimator::CrossFade(NameHash state, float normalizedTransitionDuration, int /*layer*/,
                               float normalizedTimeOffset, float /*normalizedTransitionTime*/)
{
    if (mAnimator) {
        mAnimator->CrossFade(state, normalizedTransitionDuration, Offset(normalizedTimeOffset));
    }
}

// Duration and offset are handed on as given, without conversion here; the zero rule of Offset()
// applies to this offset too.
void EngineAnimator::CrossFadeInFixedTime(NameHash state, float fixedTransitionDuration, int /*layer*/,
                                          float fixedTimeOffset, float /*normalizedTransitionTime*/)
{
    if (mAnimator) {
        mAnimator->CrossFadeInFixedTime(state, fixedTransitionDuration, Offset(fixedTimeOffset));
    }
}

// Without a component this reads as 1, normal speed, so callers that multiply or divide by it
// still get usable numbers.
float EngineAnimator::Speed() const
{
    return mAnimator ? mAnimator->Speed : 1;
}

void EngineAnimator::SetSpeed(float speed)
{
    if (mAnimator) {
        mAnimator->Speed = speed;
    }
}

// ---- States

bool EngineAnimator::HasState(int /*layerIndex*/, NameHash state) const
{
    return mAnimator && mAnimator->HasState(state);
}

bool EngineAnimator::IsInTransition(int /*layerIndex*/) const
{
    return mAnimator && mAnimator->IsInTransition();
}

// During a transition both the outgoing and the incoming state count as playing, so two different
// names can be true in the same frame. The text is hashed once and compared with both.
bool EngineAnimator::IsPlayingAnimation(const std::string& animStateName) const
{
    if (!mAnimator) {
        return false;
    }
    const NameHash name(animStateName);
    return mAnimator->CurrentState().IsName(name) || mAnimator->NextState().IsName(name);
}

std::vector<std::string> EngineAnimator::GetAnimationNames() const
{
    std::vector<std::string> names;
    if (!mAnimator || !mAnimator->Controller()) {
        return names;
    }
    for (const Ptr<engine::AnimationClip>& clip : mAnimator->Controller()->Clips()) {
        // A null clip adds an empty name instead of being skipped, which keeps the positions in
        // this list equal to those in Clips().
        names.push_back(clip ? clip->Name : std::string());
    }
    return names;
}

// Follows the current state even while a transition runs; the incoming state's time is found
// through GetNextAnimatorStateInfo().
float EngineAnimator::GetCurrentNormalizedTime() const
{
    return mAnimator ? mAnimator->CurrentState().NormalizedTime : 0;
}

std::string EngineAnimator::GetCurrentStateName() const
{
    LogError("Not implemented!");
    return {};
}

std::string EngineAnimator::GetNextStateName() const
{
    LogError("Not implemented!");
    return {};
}

engine::AnimatorStateInfo EngineAnimator::GetCurrentAnimatorStateInfo(int /*layerIndex*/) const
{
    return mAnimator ? mAnimator->CurrentState() : engine::AnimatorStateInfo();
}

engine::AnimatorStateInfo EngineAnimator::GetNextAnimatorStateInfo(int /*layerIndex*/) const
{
    return mAnimator ? mAnimator->NextState() : engine::AnimatorStateInfo();
}

// ---- Parameters

bool EngineAnimator::GetBool(NameHash parameter) const
{
    return mAnimator && mAnimator->GetBool(parameter);
}

float EngineAnimator::GetFloat(NameHash parameter) const
{
    return mAnimator ? mAnimator->GetFloat(parameter) : 0;
}

int EngineAnimator::GetInteger(NameHash parameter) const
{
    return mAnimator ? mAnimator->GetInteger(parameter) : 0;
}

void EngineAnimator::SetBool(NameHash parameter, bool value)
{
    if (mAnimator) {
        mAnimator->SetBool(parameter, value);
    }
}

void EngineAnimator::SetFloat(NameHash parameter, float value)
{
    if (mAnimator) {
        mAnimator->SetFloat(parameter, value);
    }
}

void EngineAnimator::SetInteger(NameHash parameter, int value)
{
    if (mAnimator) {
        mAnimator->SetInteger(parameter, value);
    }
}

void EngineAnimator::SetTrigger(NameHash parameter)
{
    if (mAnimator) {
        mAnimator->SetTrigger(parameter);
    }
}

void EngineAnimator::ResetTrigger(NameHash parameter)
{
    if (mAnimator) {
        mAnimator->ResetTrigger(parameter);
    }
}

// ---- Values that the engine's animator keeps

bool EngineAnimator::ApplyRootMotion() const
{
    return Rig() != nullptr && Rig()->ApplyRootMotion;
}

void EngineAnimator::SetApplyRootMotion(bool apply)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->ApplyRootMotion = apply;
    }
}

Vector3 EngineAnimator::RootPosition() const
{
    return Rig() != nullptr ? Rig()->Root.Position : Vector3();
}

void EngineAnimator::SetRootPosition(Vector3 position)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Root.Position = position;
    }
}

Quaternion EngineAnimator::RootRotation() const
{
    return Rig() != nullptr ? Rig()->Root.Rotation : Quaternion::Identity;
}

void EngineAnimator::SetRootRotation(Quaternion rotation)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Root.Rotation = rotation;
    }
}

Vector3 EngineAnimator::BodyPosition() const
{
    return Rig() != nullptr ? Rig()->Body.Position : Vector3();
}

void EngineAnimator::SetBodyPosition(Vector3 position)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Body.Position = position;
    }
}

Quaternion EngineAnimator::BodyRotation() const
{
    return Rig() != nullptr ? Rig()->Body.Rotation : Quaternion::Identity;
}

void EngineAnimator::SetBodyRotation(Quaternion rotation)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Body.Rotation = rotation;
    }
}

bool EngineAnimator::FireEvents() const
{
    return mAnimator && mAnimator->FireEvents;
}

void EngineAnimator::SetFireEvents(bool fire)
{
    if (mAnimator) {
        mAnimator->FireEvents = fire;
    }
}

bool EngineAnimator::KeepAnimatorControllerStateOnDisable() const
{
    return mAnimator && mAnimator->KeepStateOnDisable;
}

void EngineAnimator::SetKeepAnimatorControllerStateOnDisable(bool keep)
{
    if (mAnimator) {
        mAnimator->KeepStateOnDisable = keep;
    }
}

namespace {

// Looks a goal or hint up without creating it, which operator[] would do and which a const map
// does not allow. A key that was never set reads as a default Goal. The result is a copy, so
// changing it does not reach the rig.
engine::AnimatorRig::Goal Read(const std::map<int, engine::AnimatorRig::Goal>& goals, int key)
{
    const auto found = goals.find(key);
    return found != goals.end() ? found->second : engine::AnimatorRig::Goal();
}

} // namespace

Vector3 EngineAnimator::GetIKPosition(AvatarIKGoal goal) const
{
    return Rig() != nullptr ? Read(Rig()->Goals, goal).Position : Vector3();
}

// The first write for a goal creates its entry with default values in the other fields, so
// position, rotation and the two weights can be set in any order and do not disturb each other.
void EngineAnimator::SetIKPosition(AvatarIKGoal goal, Vector3 goalPosition)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Goals[goal].Position = goalPosition;
    }
}

float EngineAnimator::GetIKPositionWeight(AvatarIKGoal goal) const
{
    return Rig() != nullptr ? Read(Rig()->Goals, goal).PositionWeight : 0;
}

void EngineAnimator::SetIKPositionWeight(AvatarIKGoal goal, float value)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Goals[goal].PositionWeight = value;
    }
}

Quaternion EngineAnimator::GetIKRotation(AvatarIKGoal goal) const
{
    return Rig() != nullptr ? Read(Rig()->Goals, goal).Rotation : Quaternion::Identity;
}

void EngineAnimator::SetIKRotation(AvatarIKGoal goal, Quaternion goalRotation)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Goals[goal].Rotation = goalRotation;
    }
}

float EngineAnimator::GetIKRotationWeight(AvatarIKGoal goal) const
{
    return Rig() != nullptr ? Read(Rig()->Goals, goal).RotationWeight : 0;
}

void EngineAnimator::SetIKRotationWeight(AvatarIKGoal goal, float value)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Goals[goal].RotationWeight = value;
    }
}

// Hints have a map of their own, so a hint and a goal with the same numeric value do not share an
// entry.
Vector3 EngineAnimator::GetIKHintPosition(AvatarIKHint hint) const
{
    return Rig() != nullptr ? Read(Rig()->Hints, hint).Position : Vector3();
}

void EngineAnimator::SetIKHintPosition(AvatarIKHint hint, Vector3 hintPosition)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Hints[hint].Position = hintPosition;
    }
}

float EngineAnimator::GetIKHintPositionWeight(AvatarIKHint hint) const
{
    return Rig() != nullptr ? Read(Rig()->Hints, hint).PositionWeight : 0;
}

void EngineAnimator::SetIKHintPositionWeight(AvatarIKHint hint, float value)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Hints[hint].PositionWeight = value;
    }
}

void EngineAnimator::SetLookAtPosition(Vector3 lookAtPosition)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->LookAt.Position = lookAtPosition;
    }
}

// Keeps the overall weight alone, in the same LookAt entry that holds the position. The body,
// head, eyes and clamp weights are ignored.
void EngineAnimator::SetLookAtWeight(float weight, float /*bodyWeight*/, float /*headWeight*/, float /*eyesWeight*/,
                                     float /*clampWeight*/)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->LookAt.PositionWeight = weight;
    }
}

// Just changes the rig's recorder mode, which RecorderMode() reads back; frameCount is not used.
void EngineAnimator::StartRecording(int /*frameCount*/)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Recorder = engine::AnimatorRig::RecorderMode::Record;
    }
}

void EngineAnimator::StopRecording()
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Recorder = engine::AnimatorRig::RecorderMode::Offline;
    }
}

void EngineAnimator::StartPlayback()
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->Recorder = engine::AnimatorRig::RecorderMode::Playback;
    }
}

// Leaving playback and leaving recording both end in the Offline mode, so the two share one
// implementation.
void EngineAnimator::StopPlayback()
{
    StopRecording();
}

float EngineAnimator::PlaybackTime() const
{
    return Rig() != nullptr ? Rig()->PlaybackTime : 0;
}

void EngineAnimator::SetPlaybackTime(float time)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->PlaybackTime = time;
    }
}

float EngineAnimator::RecorderStartTime() const
{
    return Rig() != nullptr ? Rig()->RecorderStartTime : 0;
}

void EngineAnimator::SetRecorderStartTime(float time)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->RecorderStartTime = time;
    }
}

float EngineAnimator::RecorderStopTime() const
{
    return Rig() != nullptr ? Rig()->RecorderStopTime : 0;
}

void EngineAnimator::SetRecorderStopTime(float time)
{
    if (engine::AnimatorRig* rig = Rig()) {
        rig->RecorderStopTime = time;
    }
}

void EngineAnimator::Rebind()
{
    if (mAnimator) {
        mAnimator->Rebind();
    }
}

// Takes the same path as Rebind(), so calling either has the same effect on the engine's animator.
void EngineAnimator::WriteDefaultValues()
{
    if (mAnimator) {
        mAnimator->Rebind();
    }
}

Ptr<engine::AnimatorController> EngineAnimator::RuntimeAnimatorController() const
{
    return mAnimator ? mAnimator->Controller() : nullptr;
}

void EngineAnimator::SetRuntimeAnimatorController(Ptr<engine::AnimatorController> controller)
{
    if (mAnimator) {
        mAnimator->SetController(std::move(controller));
    }
}

engine::AnimatorRig::RecorderMode EngineAnimator::RecorderMode() const
{
    return Rig() != nullptr ? Rig()->Recorder : engine::AnimatorRig::RecorderMode::Offline;
}

namespace {

// Gives one entry for a state with a clip and an empty list for a state without, so the counts
// below are 0 or 1.
std::vector<AnimatorClipInfo> ClipsOf(const engine::AnimatorStateInfo& state, float weight)
{
    return state.Clip ? std::vector<AnimatorClipInfo>{{state.Clip, weight}} : std::vector<AnimatorClipInfo>();
}

} // namespace

// Describes a running transition by its destination: the identifier and the normalized time are
// those of the incoming state. Outside a transition the result is value-initialized.
AnimatorTransitionInfo EngineAnimator::GetAnimatorTransitionInfo(int /*layerIndex*/) const
{
    if (!mAnimator || !mAnimator->IsInTransition()) {
        return {};
    }
    return {mAnimator->NextState().Id.Value, mAnimator->NextState().NormalizedTime, 0};
}

// The weight is a constant 1, also while a transition is running.
std::vector<AnimatorClipInfo> EngineAnimator::GetCurrentAnimatorClipInfo(int /*layerIndex*/) const
{
    return mAnimator ? ClipsOf(mAnimator->CurrentState(), 1) : std::vector<AnimatorClipInfo>();
}

// Builds the list and takes its size, so it cannot disagree with the list itself, at the cost of a
// small allocation when there is a clip.
int EngineAnimator::GetCurrentAnimatorClipInfoCount(int layerIndex) const
{
    return static_cast<int>(GetCurrentAnimatorClipInfo(layerIndex).size());
}

std::vector<AnimatorClipInfo> EngineAnimator::GetNextAnimatorClipInfo(int /*layerIndex*/) const
{
    return mAnimator ? ClipsOf(mAnimator->NextState(), 1) : std::vector<AnimatorClipInfo>();
}

int EngineAnimator::GetNextAnimatorClipInfoCount(int layerIndex) const
{
    return static_cast<int>(GetNextAnimatorClipInfo(layerIndex).size());
}

} // namespace Q7::ScriptCore
