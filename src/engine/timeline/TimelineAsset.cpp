/*
 * Derives a timeline's length from its latest clip end; an empty one lasts 0.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

namespace engine {

double TimelineTrack::EndTime() const
{
    double end = 0;
    for (const Ptr<TimelineClip>& clip : Clips) {
        end = std::max(end, clip->End());
    }
    return end;
}

double TimelineAsset::Duration() const
{
    double duration = 0;
    for (const Ptr<TimelineTrack>& track : Tracks) {
        // The call is virtual, so a kind of track may answer with more than its clips.
        duration = std::max(duration, track->EndTime());
    }
    return duration;
}

} // namespace engine
