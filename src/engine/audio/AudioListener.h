#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Makes its node the one from which sounds are heard, while it is enabled.
class AudioListener : public Component
{
protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
