/*
 * Serves built-in assets by scanning the paths of a single packaged bundle, which is opened on
 * first need and then kept for the life of the process. Lookups compare paths without their
 * extension, so several assets may answer to one name.
 */
#include "engine/assets/Resources.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "engine/assets/Bundle.h"
#include "engine/platform/Folders.h"

#include <unordered_map>

namespace engine {

Ptr<Asset> Resources::LoadAs(std::string_view name, const std::type_info& type)
{
    const Ptr<Bundle> bundle = PackagedBundle(std::string(BundleFile::kBuiltInName));
    if (!bundle) {
        return nullptr;
    }
    for (const std::string& path : bundle->AssetPaths()) {
        // The length check rules out longer names: "ui/icon" fits "ui/icon.png" as 11 = 7 + 4, but
        // not "ui/icon2.png".
        if (StartsWithIgnoreCase(path, name) && path.size() == name.size() + Path::GetExtension(path).size()) {
            // An asset of another type does not end the search, as the same name may recur with a
            // different extension.
            if (Ptr<Asset> asset = bundle->LoadAs(path, type)) {
                return asset;
            }
        }
    }
    return nullptr;
}

std::vector<std::string> Resources::NamesIn(std::string_view folder)
{
    std::vector<std::string> names;
    const Ptr<Bundle> bundle = PackagedBundle(std::string(BundleFile::kBuiltInName));
    if (!bundle) {
        return names;
    }
    const std::string prefix = std::string(folder) + "/";
    for (const std::string& path : bundle->AssetPaths()) {
        // A further slash after the prefix means that the asset lies in a subfolder.
        if (StartsWithIgnoreCase(path, prefix) && path.find('/', prefix.size()) == std::string::npos) {
            names.push_back(path.substr(0, path.size() - Path::GetExtension(path).size()));
        }
    }
    return names;
}

Ptr<Bundle> Resources::PackagedBundle(const std::string& name)
{
    static auto& opened = *new std::unordered_map<std::string, Ptr<Bundle>>;
    try {
        const std::string path = Path::CombineInside(Folders::ReadOnly(), name);
        Ptr<Bundle>& bundle = opened[path];
        // A missing or unreadable file leaves the entry empty, so the next call tries again.
        if (!bundle && File::Exists(path)) {
            bundle = New<Bundle>(BundleFile::Decode(File::ReadBytes(path)), Bundle::Visibility::BuiltIn);
        }
        return bundle;
    } catch (const std::exception& error) {
        LogError("cannot open the bundle " + name + " for built-in resources: " + error.what());
        return nullptr;
    }
}

} // namespace engine
