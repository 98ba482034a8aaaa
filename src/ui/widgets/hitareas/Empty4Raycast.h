#pragma once

#include "core/Fwd.h"
#include "engine/ui/graphics/MaskableGraphic.h"

namespace QEL::UI {

/// Draws nothing, and takes touches like a visible graphic.
class Empty4Raycast : public MaskableGraphic
{
protected:
    void FillMesh(UiVertexBuffer& /*buffer*/) override {}
};

} // namespace QEL::UI
