/*
 * Makes the video clip and the player known to reflection by name, together with the fields listed
 * for each.
 */
#include "engine/video/VideoTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes()
{
    Reflect<VideoClip, Asset>("VideoClip")
        .Field("Frames", &VideoClip::Frames)
        .Field("FrameRate", &VideoClip::FrameRate)
        .Check([](const VideoClip& clip) {
            // The same two conditions that VideoPlayer::Open tests before it accepts a clip; a NaN
            // rate fails the comparison as well.
            return !clip.Frames.empty() && clip.FrameRate > 0 ? "" : "a video needs Frames and a positive FrameRate";
        });
    Reflect<VideoPlayer, Component>("VideoPlayer")
        .Field("Clip", &VideoPlayer::Clip)
        .Field("Url", &VideoPlayer::Url)
        .Field("PlayOnAwake", &VideoPlayer::PlayOnAwake);
}

} // namespace engine
