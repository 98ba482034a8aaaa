#pragma once

#include "engine/animation/KeyedCurve.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

/// Keys on the bound node and the nodes below it, in the timeline's own time.
class TransformTrack : public TimelineTrack
{
public:
    std::vector<KeyedCurve> Curves;

    double EndTime() const override;
    void Evaluate(Director& director, double time) const override;
};

/// The bound node is active during the track's clips, and only then. A clip that lasts to the timeline's end holds.
class ActivationTrack : public TimelineTrack
{
public:
    void Evaluate(Director& director, double time) const override;
};

/// Cross-fades the animator on or below its track's node to a state, which goes on after the clip.
class AnimatorStateClip : public TimelineClip
{
public:
    std::string State;
    float FadeSeconds = 0.1f;

    Ptr<ClipBehaviour> CreateBehaviour(Director& director) const override;
};

/// A view through one virtual camera of the instance.
class CameraShot : public TimelineClip
{
public:
    /// Its node, as `Director::Resolve` finds it.
    std::string Camera;
};

/// Lets its shots take the bound camera brain over. It gives the brain back between shots and when the director is
/// destroyed; a shot holds through a pause and at the timeline's end.
class VirtualCameraTrack : public TimelineTrack
{
public:
    void Evaluate(Director& director, double time) const override;
    void Release(Director& director) const override;
};

} // namespace engine
