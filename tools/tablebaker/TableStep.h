#pragma once

#include "baker/BakeStep.h"

namespace baker {

/// Gathers the files "tables.yaml" and "*.tables.yaml", and writes "Config/<Name>.bytes" for every table and constant
/// set of the schema. docs/config.md has the syntax.
class TableStep final : public BakeStep
{
public:
    bool Claims(const std::string& name) const override { return IsFileOfKind(name, "tables"); }
    void Run(StepContext& context) override;
};

} // namespace baker
