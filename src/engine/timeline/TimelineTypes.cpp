/*
 * Registers the timeline's asset, tracks, clips and director for reflection, under the names by
 * which content writes them and their fields. Within each family the base type is registered
 * before the types that derive from it.
 */
#include "engine/timeline/TimelineTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/timeline/BuiltInTracks.h"
#include "engine/timeline/Director.h"

namespace engine {

void RegisterTimelineTypes()
{
    Reflect<TimelineAsset, Asset>("Timeline").Field("Tracks", &TimelineAsset::Tracks);
    Reflect<TimelineTrack>("Track").Field("Clips", &TimelineTrack::Clips).Field("Binding", &TimelineTrack::Binding);
    Reflect<TimelineClip>("Clip")
        .Field("Start", &TimelineClip::Start)
        .Field("Duration", &TimelineClip::Duration)
        .Check([](const TimelineClip& clip) {
            // Zero passes for both. A clip with Start 2 and Duration 0 also ends at 2, and
            // `Contains` accepts it at exactly 2. NaN fails the comparison, so it is rejected too.
            return clip.Start >= 0 && clip.Duration >= 0 ? "" : "Start and Duration cannot be negative";
        });
    Reflect<TransformTrack, TimelineTrack>("TransformTrack").Field("Curves", &TransformTrack::Curves);
    Reflect<ActivationTrack, TimelineTrack>("ActivationTrack");
    Reflect<VirtualCameraTrack, TimelineTrack>("VirtualCameraTrack");
    Reflect<AnimatorStateClip, TimelineClip>("AnimatorStateClip")
        .Field("State", &AnimatorStateClip::State)
        .Field("FadeSeconds", &AnimatorStateClip::FadeSeconds);
    Reflect<CameraShot, TimelineClip>("CameraShot").Field("Camera", &CameraShot::Camera);
    Reflect<Director, Component>("Director")
        .Field("Timeline", &Director::Timeline)
        .Field("PlayOnAwake", &Director::PlayOnAwake);
}

} // namespace engine
