/*
 * Computes the scale at which the design size fits a display, and has the canvas on the same node
 * fit itself again when the scaler is enabled.
 */
#include "engine/ui/canvas/CanvasScaler.h"

#include "engine/host/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

CanvasScaler::CanvasScaler() : DesignSize(Screen::kDesignWidth, Screen::kDesignHeight) {}

void CanvasScaler::RegisterType()
{
    Reflect<CanvasScaler, UiComponent>("CanvasScaler")
        .Field("DesignSize", &CanvasScaler::DesignSize)
        .Requires<Canvas>()
        .Check([](const CanvasScaler& scaler) -> std::string {
            // Both sides must be above zero because ScaleFor divides by them.
            return scaler.DesignSize.x > 0 && scaler.DesignSize.y > 0 ? "" : "DesignSize must be positive";
        });
}

float CanvasScaler::ScaleFor(Vector2 displaySize) const
{
    // The tighter axis decides: a 1000 x 500 design on a 2000 x 1500 display gives min(2, 3) = 2.
    return std::min(displaySize.x / DesignSize.x, displaySize.y / DesignSize.y);
}

void CanvasScaler::OnEnable()
{
    UiComponent::OnEnable();
    if (Canvas* const canvas = Parts().OwnCanvas) {
        canvas->FitToScreen();
    }
}

} // namespace engine
