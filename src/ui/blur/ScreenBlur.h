#pragma once

#include "base/object/Ptr.h"
#include "ui/Fwd.h"

namespace engine {
class Material;
class RenderTexture;
} // namespace engine

/// What the blurred backgrounds share. Main thread only.
namespace QEL::UI::ScreenBlur {

/// The numbers of the shader's passes.
struct Passes
{
    int Horizontal;
    int Vertical;
};

inline constexpr Passes kGaussian{0, 1};
inline constexpr Passes kWideGaussian{14, 15};
inline constexpr int kDownSamplePass = 16;

const Ptr<Material>& SharedMaterial();

/// Blurs a texture in place, twice each way. `spread` is the distance between samples, in its pixels.
void Apply(const Ptr<RenderTexture>& texture, Passes passes, float spread);

} // namespace QEL::UI::ScreenBlur
