/*
 * Paces a motion by looking up one or two engine eases and joining two into one curve. The enum's
 * number is the index into the table, so a new pacing needs its row at the same place; a number
 * past the end makes `at` throw.
 */
#include "ui/widgets/carousel/CarouselEasing.h"

#include "core/Fwd.h"
#include "engine/tween/Ease.h"

#include <array>
#include <optional>

namespace QEL::UI {

namespace {

/// One ease for the whole way, or one for each half.
struct Halves
{
    Ease First;
    std::optional<Ease> Second;
};

/// In the order of `CarouselEase`.
constexpr auto kTransitions = std::to_array<Halves>({
    {Ease::Linear},
    {Ease::InCubic},
    {Ease::OutCubic},
    {Ease::InCubic, Ease::OutCubic},
    {Ease::OutCubic, Ease::InCubic},
    {Ease::InBack},
    {Ease::OutBack},
    {Ease::InBack, Ease::OutBack},
    {Ease::OutBack, Ease::InBack},
    {Ease::InElastic},
    {Ease::OutElastic},
    {Ease::InElastic, Ease::OutElastic},
    {Ease::InBounce},
    {Ease::OutBounce},
    {Ease::InBounce, Ease::OutBounce},
    {Ease::OutBounce, Ease::InBounce},
    {Ease::InCubic, Ease::OutElastic},
});

} // namespace

float Eased(CarouselEase method, float ratio)
{
    const auto& [first, second] = kTransitions.at(static_cast<std::size_t>(method));
    if (!second) {
        return ApplyEase(first, ratio);
    }
    // Each half runs its ease from 0 to 1 and covers half the way. `EASE_IN_OUT` at 0.25 gives 0.5
    // cubed, 0.125, halved to 0.0625; at 0.75 it gives 0.875 / 2 + 0.5 = 0.9375.
    return ratio < 0.5f ? ApplyEase(first, 2 * ratio) / 2 : ApplyEase(*second, 2 * ratio - 1) / 2 + 0.5f;
}

} // namespace QEL::UI
