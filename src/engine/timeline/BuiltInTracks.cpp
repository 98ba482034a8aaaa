/*
 * Implements what the built-in tracks do to the scene at a given time. Transform, activation and
 * camera tracks work out their effect afresh at each evaluation from the time and the director's
 * binding, while an animator clip acts through a behaviour at the moment it is entered. ClipAt
 * decides for activation and camera tracks which clip counts.
 */
#include "engine/timeline/BuiltInTracks.h"

#include "engine/animation/Animator.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/timeline/Director.h"

#include <algorithm>

namespace engine {
namespace {

/// The bound component itself, or the one on or below the bound node.
template <class T>
Ref<T> ComponentOf(const Ref<Object>& binding)
{
    const Ref<Node> node = binding.As<Node>();
    return node ? node->GetComponentInChildren<T>(true) : binding.As<T>();
}

Ptr<TimelineClip> ClipAt(const TimelineTrack& track, const Director& director, double time)
{
    const double end = director.Timeline->Duration();
    const auto found = std::ranges::find_if(track.Clips, [&](const Ptr<TimelineClip>& clip) {
        // The first match in track order wins where clips overlap. The second condition makes the
        // last clip hold: in a timeline of 10 seconds, a clip from 8 to 10 is still found at 10,
        // one from 2 to 5 is not.
        return clip->Contains(time) || (time >= end && clip->End() >= end);
    });
    return found != track.Clips.end() ? *found : nullptr;
}

class StateBehaviour : public ClipBehaviour
{
public:
    explicit StateBehaviour(const AnimatorStateClip& clip) : m_Clip(&clip) {}

    void OnPlay(const ClipContext& context) override
    {
        // The animator is looked up on each entry, so a binding changed in between takes effect.
        // Nothing is undone when the clip is left.
        if (const Ref<Animator> animator = ComponentOf<Animator>(context.Binding)) {
            animator->CrossFadeInFixedTime(m_Clip->State, m_Clip->FadeSeconds);
        }
    }

private:
    Ptr<const AnimatorStateClip> m_Clip;
};

} // namespace

double TransformTrack::EndTime() const
{
    // Keys may lie beyond the last clip, or there may be no clips at all.
    double end = TimelineTrack::EndTime();
    for (const KeyedCurve& curve : Curves) {
        end = std::max<double>(end, curve.EndTime());
    }
    return end;
}

void TransformTrack::Evaluate(Director& director, double time) const
{
    const Ref<Node> root = director.GetBinding(*this).As<Node>();
    for (const KeyedCurve& curve : Curves) {
        // A curve whose target is not found is skipped, and the others still apply.
        if (Node* target = root ? curve.FindTarget(*root) : nullptr) {
            WriteProperty(*target, curve.Property, curve.Sample(static_cast<float>(time)));
        }
    }
}

void ActivationTrack::Evaluate(Director& director, double time) const
{
    if (const Ref<Node> node = director.GetBinding(*this).As<Node>()) {
        // Set at every evaluation, so a change made elsewhere lasts only until the next one.
        node->SetActive(ClipAt(*this, director, time) != nullptr);
    }
}

Ptr<ClipBehaviour> AnimatorStateClip::CreateBehaviour(Director& /*director*/) const
{
    return New<StateBehaviour>(*this);
}

void VirtualCameraTrack::Evaluate(Director& director, double time) const
{
    if (const Ref<CameraBrain> brain = ComponentOf<CameraBrain>(director.GetBinding(*this))) {
        const Ptr<CameraShot> shot = ClipAt(*this, director, time).As<CameraShot>();
        // Between shots the brain receives null, which gives it back.
        brain->TakeOver(shot ? ComponentOf<VirtualCamera>(director.Resolve(shot->Camera)) : nullptr);
    }
}

void VirtualCameraTrack::Release(Director& director) const
{
    const Ref<CameraBrain> brain = ComponentOf<CameraBrain>(director.GetBinding(*this));
    const Ref<VirtualCamera> active = brain ? brain->ActiveCamera() : nullptr;
    // Another timeline may have taken the brain over since.
    if (active && active->GetNode()->IsChildOf(director.GetNode())) {
        brain->TakeOver({});
    }
}

} // namespace engine
