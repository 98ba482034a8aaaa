/*
 * While enabled, the mask stands in its rectangle's Parts as Stencil: entered after the base has
 * registered the component, cleared before the base removes it.
 */
#include "engine/ui/masks/StencilMask.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void StencilMask::RegisterType()
{
    Reflect<StencilMask, UiComponent>("StencilMask").Field("ShowGraphic", &StencilMask::ShowGraphic);
}

void StencilMask::OnEnable()
{
    UiComponent::OnEnable();
    Parts().Stencil = this;
}

void StencilMask::OnDisable()
{
    Parts().Stencil = nullptr;
    UiComponent::OnDisable();
}

} // namespace engine
