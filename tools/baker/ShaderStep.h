#pragma once

#include "baker/BakeStep.h"

namespace baker {

/// Copies every GLSL file of the content into the folder "Shaders", where the client finds them at start, with the
/// pieces that they include (`.glslh`), and checks that each material names a shader that exists.
class ShaderStep final : public BakeStep
{
public:
    bool Claims(const std::string& name) const override;
    void Run(StepContext& context) override;
};

} // namespace baker
