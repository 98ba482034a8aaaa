/*
 * Turns a share of time into a share of progress. Only the In curves are written out; the Out and
 * InOut templates derive the others from them. One table ties each ease to its name and curve, and
 * both the lookup in ApplyEase and the registration for content read it.
 */
#include "engine/tween/Ease.h"

#include "base/math/Scalar.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

using Shape = float (*)(float);

float Sine(float t)
{
    return 1 - std::cos(t * kPi / 2);
}

float Quad(float t)
{
    return t * t;
}

float Cubic(float t)
{
    return t * t * t;
}

float Back(float t)
{
    constexpr float kOvershoot = 1.70158f;
    // Goes below zero first: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

float Elastic(float t)
{
    constexpr float kPeriod = 0.3f;
    // At t = 0 this is about -0.0005 rather than 0, which ApplyEase hides by not calling curves at
    // the ends.
    return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / kPeriod);
}

/// Parabolas that meet the ground, each a quarter as high as the next.
float Bounce(float t)
{
    // Measured back from the landing, the arcs have half widths 1, 0.5, 0.25 and 0.125 and
    // together span 2.75. At t = 0.5, fromEnd is 1.375, so the loop stops at centre 1.5 and half
    // width 0.5, and the result is 0.25 - 0.015625 = 0.234375.
    const float fromEnd = (1 - t) * 2.75f;
    float centre = 0;
    float halfWidth = 1;
    for (int bounce = 0; bounce < 3 && fromEnd > centre + halfWidth; ++bounce) {
        centre += halfWidth * 1.5f;
        halfWidth /= 2;
    }
    return Quad(halfWidth) - Quad(fromEnd - centre);
}

template <Shape In>
float Out(float t)
{
    // Plays the curve backwards and upside down: Out<Quad>(0.25) is 1 - 0.75 * 0.75 = 0.4375.
    return 1 - In(1 - t);
}

template <Shape In>
float InOut(float t)
{
    // Both halves meet at 0.5. With Quad, 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

struct NamedEase
{
    Ease Value;
    std::string_view Name;
    Shape Function;
};

constexpr NamedEase kEases[] = {
    {Ease::Linear, "Linear", [](float t) { return t; }},
    {Ease::InSine, "InSine", Sine},
    {Ease::OutSine, "OutSine", Out<Sine>},
    {Ease::InOutSine, "InOutSine", InOut<Sine>},
    {Ease::InQuad, "InQuad", Quad},
    {Ease::OutQuad, "OutQuad", Out<Quad>},
    {Ease::InOutQuad, "InOutQuad", InOut<Quad>},
    {Ease::InCubic, "InCubic", Cubic},
    {Ease::OutCubic, "OutCubic", Out<Cubic>},
    {Ease::InOutCubic, "InOutCubic", InOut<Cubic>},
    {Ease::InBack, "InBack", Back},
    {Ease::OutBack, "OutBack", Out<Back>},
    {Ease::InOutBack, "InOutBack", InOut<Back>},
    {Ease::InElastic, "InElastic", Elastic},
    {Ease::OutElastic, "OutElastic", Out<Elastic>},
    {Ease::InOutElastic, "InOutElastic", InOut<Elastic>},
    {Ease::InBounce, "InBounce", Bounce},
    {Ease::OutBounce, "OutBounce", Out<Bounce>},
    {Ease::InOutBounce, "InOutBounce", InOut<Bounce>},
    {Ease::Step, "Step", [](float) { return 0.0f; }},
};

} // namespace

float ApplyEase(Ease ease, float time)
{
    // The ends bypass the curves, which is also what makes Step reach 1.
    if (time <= 0 || time >= 1) {
        return Clamp01(time);
    }
    const NamedEase* found = std::ranges::find(kEases, ease, &NamedEase::Value);
    // A value without a table row runs linearly.
    return found != std::end(kEases) ? found->Function(time) : time;
}

void RegisterEase()
{
    TypeInfo& type = TypeRegistry::Declare("Ease", typeid(Ease));
    for (const NamedEase& ease : kEases) {
        type.EnumMembers.push_back({ease.Name, static_cast<std::int64_t>(ease.Value)});
    }
}

} // namespace engine
