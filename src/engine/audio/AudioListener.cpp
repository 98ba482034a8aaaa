/*
 * Offers the component's node to `Audio` as the listener, and withdraws it on disabling.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"

namespace engine {

void AudioListener::OnEnable()
{
    Audio::SetListener(GetNode());
}

void AudioListener::OnDisable()
{
    // A listener enabled later keeps its place.
    if (Audio::Listener() == GetNode()) {
        Audio::SetListener({});
    }
}

} // namespace engine
