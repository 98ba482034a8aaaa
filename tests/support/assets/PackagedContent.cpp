/*
 * Collects source files and bakes them with the version file's step added, either in place or into
 * a folder to publish. Both ways go through `RunBaker`, so they differ only in their options and
 * in what follows.
 */
#include "support/assets/PackagedContent.h"

#include "base/files/TemporaryFolder.h"
#include "publisher/PatchFolder.h"
#include "publisher/VersionFileStep.h"

namespace test {
namespace {

void RunBaker(const baker::BakeOptions& options, const PackagedContent::Extension& extend)
{
    baker::Baker baker(options);
    if (extend) {
        extend(baker);
    }
    baker.AddStep(std::make_unique<publisher::VersionFileStep>());
    if (const std::vector<std::string> errors = baker.Run().Errors; !errors.empty()) {
        throw std::runtime_error(base::Join("\n", errors));
    }
}

} // namespace

PackagedContent::PackagedContent(std::string_view yaml, const std::vector<std::string>& realFolders)
{
    m_Content.CopyRealFolder("assets");
    for (const std::string& folder : realFolders) {
        m_Content.CopyRealFolder(folder);
    }
    Write("test/test.yaml", yaml);
}

void PackagedContent::Bake(const Extension& extend) const
{
    RunBaker(m_Content.Options(), extend);
}

void PackagedContent::Publish(const std::string& versionFolder, const Extension& extend) const
{
    const base::TemporaryFolder baked;
    // Only this copy of the options gets the other output folder, which is why publishing leaves
    // the content that is being read untouched.
    baker::BakeOptions options = m_Content.Options();
    options.OutputFolder = baked.Root();
    RunBaker(options, extend);
    // Must run before the return, as `baked` lives no longer than this call.
    publisher::WritePatchFolder(baked.Root(), versionFolder);
}

} // namespace test
