#pragma once

#include "engine/ui/rect/UiComponent.h"

namespace engine {

/// Cuts the maskable graphics below it to the shape of the graphic on its node, and limits their hits to its rectangle.
/// It does not reach into a canvas that overrides sorting.
class StencilMask : public UiComponent
{
public:
    static void RegisterType();

    /// Whether the shape itself is seen.
    bool ShowGraphic = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
