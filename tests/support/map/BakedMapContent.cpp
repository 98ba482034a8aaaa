/*
 * Copies the real engine and map folders, bakes them in one run and opens the resulting bundles.
 */
#include "support/map/BakedMapContent.h"

#include "base/text/Strings.h"
#include "engine/RegisterTypes.h"
#include "mapgen/MapFileKind.h"

#include <stdexcept>

namespace test {

BakedMapContent::BakedMapContent()
{
    engine::RegisterTypes();
    Content.CopyRealFolder("engine");
    Content.CopyRealFolder("map");
    baker::Baker baker(Content.Options());
    baker.AddKind(mapgen::MapFileKind());
    baker.AddKind(mapgen::MapModelKind());
    // Checked before the bundles are opened, so a failed bake ends the construction here.
    if (const std::vector<std::string> errors = baker.Run().Errors; !errors.empty()) {
        throw std::runtime_error(base::Join("\n", errors));
    }
    Content.OpenAllBundles();
}

} // namespace test
