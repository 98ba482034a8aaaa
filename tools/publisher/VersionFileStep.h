#pragma once

#include "baker/BakeStep.h"

namespace publisher {

/// Writes the version file: every asset of every bundle, the manifest among them, and the plain files that the content
/// declares. Built-in resources, shaders, tables and languages are not listed, and so are never patched.
class VersionFileStep final : public baker::BakeStep
{
public:
    void Run(baker::StepContext& context) override;
};

} // namespace publisher
