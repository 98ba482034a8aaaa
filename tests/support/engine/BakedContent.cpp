/*
 * Gives a test a content folder of its own and loads assets from what is baked there. Sources are
 * written or copied in first, then baked, and only then can the bundles be opened and assets be
 * found by name. The constructor that takes text goes through all these steps; after the default
 * one, the test does so itself. The open bundles and the engine's folders belong to the process,
 * not to this object.
 */
#include "support/engine/BakedContent.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/assets/Template.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Node.h"

#include <filesystem>

namespace test {

using namespace engine;

namespace {

/// Paths start from the program's own, so that no checkout's path is compiled in and the compiler cache serves all.
std::string FromProgramFolder(const std::string& relative)
{
    // The ".." is folded in the text alone: from "/build/bin", "../content" becomes
    // "/build/content".
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal();
}

} // namespace

BakedContent::BakedContent()
    : m_Root("q7-content-"), m_Options{.ContentFolder = m_Root / "source", .OutputFolder = m_Root / "baked"}
{
    Directory::Create(m_Options.ContentFolder);
    Folders::Set({m_Options.OutputFolder, Folders::Persistent(), Folders::Temporary()});
}

// Once the delegated constructor has finished, the object counts as constructed, so the destructor
// runs even if a step below throws.
BakedContent::BakedContent(std::string_view yaml, const std::vector<std::string>& realFolders) : BakedContent()
{
    for (const std::string& folder : realFolders) {
        CopyRealFolder(folder);
    }
    Write("test/test.yaml", yaml);
    if (const std::vector<std::string> errors = Bake().Errors; !errors.empty()) {
        throw std::runtime_error(Join("\n", errors));
    }
    OpenAllBundles();
}

BakedContent::~BakedContent()
{
    // `LoadAs` searches whatever bundles are open, so one left open could answer a later test's
    // lookup.
    Bundle::UnloadAll(false);
}

void BakedContent::Write(const std::string& name, std::string_view text) const
{
    File::WriteText(Path::Combine(m_Options.ContentFolder, name), text);
}

void BakedContent::CopyRealFolder(const std::string& name) const
{
    const std::string target = Path::Combine(m_Options.ContentFolder, name);
    Directory::Create(target);
    // No overwrite option is given, so a file that is already there makes the copy throw. Real
    // folders therefore come before written files, and each only once.
    std::filesystem::copy(Path::Combine(FromProgramFolder(Q7_CONTENT_FROM_PROGRAMS), name), target,
                          std::filesystem::copy_options::recursive);
}

std::string BakedContent::PathOf(const std::string& name) const
{
    return Path::Combine(m_Options.OutputFolder, name);
}

void BakedContent::OpenAllBundles() const
{
    for (const std::string& file : Directory::GetFiles(PathOf(m_Options.BundleFolder), "*.ab")) {
        Bundle::Open(file);
    }
}

Ref<Node> BakedContent::Instantiate(std::string_view name, const Ref<Node>& parent)
{
    return engine::Instantiate(Load<Template>(name), parent);
}

Ptr<Asset> BakedContent::LoadAs(std::string_view name, const std::type_info& type)
{
    // Folder and extension do not count: "ui/Shop.prefab" is found as "Shop". A match that does
    // not load as the wanted type gives null and the search goes on; among several that do, the
    // first wins.
    for (const Ptr<Bundle>& bundle : Bundle::AllOpen()) {
        for (const std::string& path : bundle->AssetPaths()) {
            if (Ptr<Asset> asset =
                    Path::GetFileNameWithoutExtension(path) == name ? bundle->LoadAs(path, type) : nullptr) {
                return asset;
            }
        }
    }
    throw std::runtime_error("no open bundle has an asset named " + std::string(name));
}

std::string WholeContentFolder()
{
    return FromProgramFolder("../content");
}

} // namespace test
