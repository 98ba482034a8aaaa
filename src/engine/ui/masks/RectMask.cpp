/*
 * Enters itself as the clip in its Parts while enabled, and resets that entry to null when
 * disabled.
 */
#include "engine/ui/masks/RectMask.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void RectMask::RegisterType()
{
    Reflect<RectMask, UiComponent>("RectMask");
}

void RectMask::OnEnable()
{
    UiComponent::OnEnable();
    Parts().Clip = this;
}

void RectMask::OnDisable()
{
    Parts().Clip = nullptr;
    UiComponent::OnDisable();
}

} // namespace engine
