#pragma once

#include "engine/ui/rect/UiComponent.h"

namespace engine {

/// Cuts the maskable graphics below it to its rectangle, and limits their hits to it. It needs no graphic and costs no
/// draw call, but stays upright when its node is rotated. It does not reach into a canvas that overrides sorting.
class RectMask : public UiComponent
{
public:
    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
