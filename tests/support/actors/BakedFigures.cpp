/*
 * Sets everything up in one constructor, in an order that matters: the types first, then the
 * sources, then one bake over them, and last the opened bundles, which a failed bake never
 * reaches.
 */
#include "support/actors/BakedFigures.h"

#include "actors/RegisterTypes.h"
#include "animbaker/BakedModelKind.h"
#include "base/text/Format.h"
#include "core/RegisterTypes.h"
#include "engine/RegisterTypes.h"

#include <stdexcept>

namespace test {

BakedFigures::BakedFigures(std::string_view yaml, const std::vector<std::string>& realFolders)
{
    engine::RegisterTypes();
    // The figures' display keys go to the display-key map.
    QEL::RegisterCoreTypes();
    Q7::ScriptCore::RegisterActorTypes();
    for (const std::string& folder : realFolders) {
        Content.CopyRealFolder(folder);
    }
    Content.Write("test/test.yaml", yaml);
    baker::Baker baker(Content.Options());
    baker.AddKind(animbaker::BakedModelKind());
    // Joins the errors one to a line, so that a failed bake tells them together.
    if (const std::vector<std::string> errors = baker.Run().Errors; !errors.empty()) {
        throw std::runtime_error(base::Join("\n", errors));
    }
    Content.OpenAllBundles();
}

} // namespace test
