#pragma once

#include "baker/AssetKind.h"
#include "baker/BakeStep.h"

namespace baker {

/// Merges the files "displaykeys.yaml" and "*.displaykeys.yaml" into the one display-key map, with the full path of
/// each asset that they name. The class `DisplayKeyMap` must be registered.
class DisplayKeyStep final : public BakeStep
{
public:
    bool Claims(const std::string& name) const override { return IsFileOfKind(name, "displaykeys"); }
    std::vector<AssetEntry> DeclareAssets(StepContext& context) override;

private:
    AssetKind m_Kind;
};

} // namespace baker
