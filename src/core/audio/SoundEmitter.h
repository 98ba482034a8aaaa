#pragma once

#include "core/Fwd.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace QEL {

/// Marks a node as a source of sound. Its sounds, switches and parameters end with this component.
class SoundEmitter final : public Component
{
protected:
    void OnDestroy() override { Audio::RemoveEmitter(GetNode()); }
};

} // namespace QEL
