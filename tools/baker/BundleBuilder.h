#pragma once

#include "baker/Fwd.h"
#include "engine/assets/BundleFile.h"

#include <optional>
#include <string>
#include <vector>

namespace baker {

class ErrorList;

/// Bakes the assets of one bundle, and the atlases of its sprites. None when there was an error.
std::optional<BundleFile> BuildBundle(const std::string& name, const std::vector<const AssetEntry*>& assets,
                                      BakeContext& context, ErrorList& errors);

} // namespace baker
