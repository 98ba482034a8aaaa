/*
 * Registers the blur step's order and visibility with reflection under its class name; the pass
 * count is not registered.
 */
#include "map/terrain/MaskTextureModifier.h"

#include "engine/reflect/Reflect.h"

namespace QEL::Map {

void MaskTextureModifierBlur::RegisterType()
{
    Reflect<MaskTextureModifierBlur, Asset>("MaskTextureModifierBlur")
        .Field("order", &MaskTextureModifierBlur::order)
        .Field("visible", &MaskTextureModifierBlur::visible);
}

} // namespace QEL::Map
