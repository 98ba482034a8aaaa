#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace engine {

/// A graphic that the masks above it cut. A plain Graphic draws over them.
class MaskableGraphic : public Graphic
{
public:
    static void RegisterType();

    bool IsMaskable() const override { return Maskable; }

    bool Maskable = true;
};

} // namespace engine
