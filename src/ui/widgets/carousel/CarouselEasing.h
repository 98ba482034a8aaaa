#pragma once

namespace QEL::UI {

/// How a motion of the carousel is paced. The plain ones are cubic.
enum class CarouselEase
{
    LINEAR,
    EASE_IN,
    EASE_OUT,
    EASE_IN_OUT,
    EASE_OUT_IN,
    EASE_IN_BACK,
    EASE_OUT_BACK,
    EASE_IN_OUT_BACK,
    EASE_OUT_IN_BACK,
    EASE_IN_ELASTIC,
    EASE_OUT_ELASTIC,
    EASE_IN_OUT_ELASTIC,
    EASE_IN_BOUNCE,
    EASE_OUT_BOUNCE,
    EASE_IN_OUT_BOUNCE,
    EASE_OUT_IN_BOUNCE,
    EASE_IN_TO_OUT_ELASTIC,
};

/// The share of the way that is covered at a share of the time.
float Eased(CarouselEase method, float ratio);

} // namespace QEL::UI
