#pragma once

#include "support/engine/BakedContent.h"

#include <optional>
#include <string>

namespace test {

/// Bakes the sample's water content into `content` and opens its bundles: the water's programs, shaders and materials,
/// without the city's sea, whose height data and pre-baked frames take a while. A bake error fails the test.
void BakeWaterPrograms(std::optional<BakedContent>& content);

/// Bakes the engine's and the water's content with `scene` as the test's own (test/test.yaml) into `content`, through
/// the water's own bake step, and opens its bundles; the city's sea only with `bakeSea`. Throws the bake's errors.
void BakeWaterScene(std::optional<BakedContent>& content, const std::string& scene, bool bakeSea);

} // namespace test
