#pragma once

#include "engine/reflect/Data.h"

#include <functional>
#include <string>
#include <vector>

namespace namecheck {

/// One asset of the baked bundles, its fields decoded.
struct BakedAsset
{
    std::string Bundle;
    std::string Path;
    std::string Type;
    engine::Data Fields;
};

/// Every asset of the bundles that the baker wrote below `contentFolder`, the built-in ones included. Pictures and
/// meshes are listed without their fields, which name nothing. Throws for a bundle that cannot be read.
std::vector<BakedAsset> ReadBakedAssets(const std::string& contentFolder);

/// Calls `visit` for every object stored inside the data, in the form [type name, fields] (an owned object or a
/// component), at any depth. A map of texts to records is stored the same way, so the type is only a candidate.
void ForEachStoredObject(const engine::Data& data,
                         const std::function<void(const std::string& type, const engine::Data& fields)>& visit);

/// The text of a member of a map, or empty.
std::string TextAt(const engine::Data& map, std::string_view key);

} // namespace namecheck
