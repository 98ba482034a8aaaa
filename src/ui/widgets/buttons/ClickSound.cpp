/*
 * Sends a press either to the audio engine or to the grey callback; the name is tested first, so
 * an empty one silences both.
 */
#include "ui/widgets/buttons/ClickSound.h"

#include "core/audio/GameAudio.h"
#include "ui/widgets/images/QELImage.h"

namespace QEL::UI {

void PlayClickSound(const std::string& name, const Ref<QELImage>& image, const Action<>& greySound,
                    const Ref<Node>& emitter)
{
    if (name.empty()) {
        return;
    }
    if (image && image->Grey()) {
        greySound();
    } else {
        GameAudio::PlayEvent(name, emitter);
    }
}

} // namespace QEL::UI
