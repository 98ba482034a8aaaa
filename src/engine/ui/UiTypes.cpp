/*
 * Calls RegisterType on the UI classes one after another, so that a single call at startup makes
 * them known to reflection.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/events/CanvasRaycaster.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/Raycaster.h"
#include "engine/ui/events/WorldRaycaster.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/MaskableGraphic.h"
#include "engine/ui/graphics/MeshEffect.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/masks/RectMask.h"
#include "engine/ui/masks/StencilMask.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {

void RegisterUiTypes()
{
    // The order does not follow inheritance: Canvas names UiComponent as its reflected base, yet
    // comes first while UiComponent comes last. Registering a type therefore cannot count on its
    // base being registered already. A new UI class with a RegisterType of its own needs a line in
    // this list.
    Canvas::RegisterType();
    CanvasGroup::RegisterType();
    CanvasRenderer::RegisterType();
    CanvasScaler::RegisterType();
    CanvasRaycaster::RegisterType();
    EventSystem::RegisterType();
    Raycaster::RegisterType();
    WorldRaycaster::RegisterType();
    Graphic::RegisterType();
    Image::RegisterType();
    MaskableGraphic::RegisterType();
    MeshEffect::RegisterType();
    RawImage::RegisterType();
    RectMask::RegisterType();
    StencilMask::RegisterType();
    RectTransform::RegisterType();
    UiComponent::RegisterType();
}

} // namespace engine
