#pragma once

#include "support/engine/BakedContent.h"

#include <string_view>
#include <vector>

namespace test {

/// Bakes content that may hold baked models, in-process, and opens its bundles: a few lines of YAML as the feature
/// "test", with the named folders of the real content. Registers the types of the engine and of `actors` first.
/// Throws the baker's errors.
class BakedFigures
{
public:
    explicit BakedFigures(std::string_view yaml, const std::vector<std::string>& realFolders = {"actors", "engine"});

    BakedContent Content;
};

} // namespace test
