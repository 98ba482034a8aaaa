#pragma once

#include "water/Fwd.h"

#include "base/object/Ptr.h"
#include "engine/render/PropertyId.h"
#include "water/render/HVN_CoreUtils.h"

#include <string_view>

namespace engine {
class CommandBuffer;
class Material;
} // namespace engine

namespace HVN {

/// Blurs one render target into another through a chain of halving and doubling passes, recorded into a command list
/// to run when the list runs. Main thread only.
class HV_PyramidBlur
{
public:
    static constexpr std::string_view BlurShaderName = "Hidden/Ovalith/HVN/BlurGaussian";
    static constexpr int kMaxIterations = 8;

    HV_PyramidBlur();

    /// The levels of the pyramid for a source of that many pixels on its longer side, and the spread of the
    /// doubling passes: each unit of radius adds a level, from 2 to 8.
    struct Levels
    {
        int Count;
        float SampleScale;
    };
    static Levels LevelsFor(int longerSide, float blurRadius);

    void ComputeBlurPyramid(float blurRadius, const RTHandle& source, const RTHandle& target,
                            engine::CommandBuffer& cmd);
    void Release();

private:
    base::Ptr<engine::Material> _blurMaterial;
    engine::PropertyId _sampleScale;
};

} // namespace HVN
