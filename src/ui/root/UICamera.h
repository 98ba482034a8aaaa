#pragma once

#include "engine/render/Camera.h"
#include "ui/Fwd.h"

namespace QEL::UI {

/// Marks the camera that draws the windows. Like them, its node outlasts every scene. Main thread only.
class UICamera final : public Component
{
public:
    /// Empty while there is none.
    static Ref<Camera> Instance();

protected:
    void Awake() override;
};

} // namespace QEL::UI
