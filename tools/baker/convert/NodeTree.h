#pragma once

#include "baker/source/Source.h"
#include "engine/reflect/Data.h"

#include <string>

namespace baker {

/// A template or scene in the stored form that `AssetReader` describes. Throws `BakeError`.
Data ConvertNodeTree(const std::string& rootName, const Source& root, BakeContext& context);

} // namespace baker
