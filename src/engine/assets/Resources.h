#pragma once

#include "base/object/Ptr.h"
#include "engine/assets/Asset.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Bundle;

/// The assets that are built into the application: there from the first frame, never patched and never unloaded.
/// They lie in one bundle of the read-only folder. Main thread only.
class Resources
{
public:
    /// `name` is the asset's path without its extension, in any case. Empty when there is no such `T`.
    template <class T>
    static Ptr<T> Load(std::string_view name)
    {
        return LoadAs(name, typeid(T)).template As<T>();
    }

    static Ptr<Asset> LoadAs(std::string_view name, const std::type_info& type);
    /// The names of the assets directly in a folder, each as `Load` takes it, in the order in which they were built.
    static std::vector<std::string> NamesIn(std::string_view folder);

    /// A bundle of the read-only folder, opened apart from the listed ones: the built-in bundle, and whichever its
    /// assets refer to. Empty when the folder lacks it.
    static Ptr<Bundle> PackagedBundle(const std::string& name);
};

} // namespace engine
