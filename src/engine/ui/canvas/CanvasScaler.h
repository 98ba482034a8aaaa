#pragma once

#include "base/math/Vector2.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {

/// Scales the root canvas on its node so that the design size just fits the screen. On a screen of another shape the
/// canvas is wider or taller than designed, never smaller.
class CanvasScaler final : public UiComponent
{
public:
    CanvasScaler();
    static void RegisterType();

    float ScaleFor(Vector2 displaySize) const;

    Vector2 DesignSize;

protected:
    void OnEnable() override;
};

} // namespace engine
