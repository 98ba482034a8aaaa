/*
 * Copies the real config and the folders asked for, writes the test's YAML beside them, bakes, and
 * then opens the bundles; Bake begins with a Cleanup, so the opening has to come after it.
 */
#include "support/config/BakedTables.h"

#include "base/text/Strings.h"
#include "config/store/ConfigSet.h"
#include "engine/RegisterTypes.h"
#include "tablebaker/TableStep.h"

#include <stdexcept>

namespace test {

BakedTables::BakedTables()
{
    engine::RegisterTypes();
    CopyRealFolder("config");
}

BakedTables::BakedTables(std::string_view yaml, const std::vector<std::string>& realFolders) : BakedTables()
{
    for (const std::string& folder : realFolders) {
        CopyRealFolder(folder);
    }
    Write("test/tables.yaml", yaml);
    // The delegated constructor has finished by here, so a throw still runs the destructor and its
    // Cleanup.
    if (const baker::BakeResult result = Bake(); !result.Errors.empty()) {
        throw std::runtime_error(base::Join("\n", result.Errors));
    }
    OpenAllBundles();
}

BakedTables::~BakedTables()
{
    Cfg::ConfigSet::Cleanup();
}

baker::BakeResult BakedTables::Bake() const
{
    Cfg::ConfigSet::Cleanup();
    baker::Baker baker(Options());
    baker.AddStep(std::make_unique<baker::TableStep>());
    return baker.Run();
}

} // namespace test
