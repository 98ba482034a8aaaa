/*
 * Registers the maskable kind of graphic with reflection, its Maskable switch included.
 */
#include "engine/ui/graphics/MaskableGraphic.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void MaskableGraphic::RegisterType()
{
    Reflect<MaskableGraphic, Graphic>("MaskableGraphic").Field("Maskable", &MaskableGraphic::Maskable);
}

} // namespace engine
