#pragma once

#include "baker/BakeStep.h"

namespace baker {

/// Gathers the files "texts.yaml" and "*.texts.yaml" into one file per language, "Config/<code>.bytes", and reports
/// the text keys in assets that none of them declares. Content without any such file is left alone.
class TextStep final : public BakeStep
{
public:
    bool Claims(const std::string& name) const override { return IsFileOfKind(name, "texts"); }
    void Run(StepContext& context) override;
};

} // namespace baker
