#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "base/text/Strings.h"
#include "engine/assets/Asset.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/LoadRequest.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

/// An open bundle: assets by path, each loaded on first use and then shared. It stays open until `Unload`, whoever
/// holds it. A reference into another bundle is resolved while the asset loads, among the bundles open at that time.
/// Nothing here throws for a missing or damaged file: that is logged, and the result is empty. Main thread only.
class Bundle : public Object
{
public:
    enum class Visibility
    {
        Listed,
        BuiltIn, ///< Opened by `Resources` for itself, apart from any listed bundle of the same name.
    };

    Bundle(BundleFile file, Visibility visibility);

    /// Empty, without a message, when a bundle of the same name is open already.
    static Ptr<Bundle> Open(const std::string& path, std::uint64_t offset = 0);
    static Ptr<Bundle> Open(ByteSpan file);
    static Ptr<LoadRequest<Bundle>> OpenAsync(std::string path, std::uint64_t offset = 0);
    /// In the order of opening.
    static std::vector<Ptr<Bundle>> AllOpen();
    static void UnloadAll(bool destroyLoaded);
    /// The open bundles let go of their loaded assets. Those that nothing else holds are freed at the end of the frame
    /// and read again when they are next loaded; the others stay, and loading gives them back.
    static void ReleaseUnusedAssets();

    const std::string& Name() const { return m_File.Name; }
    bool Contains(std::string_view path) const { return m_Slots.contains(path); }
    std::vector<std::string> AssetPaths() const;

    /// The path is case-blind. Empty when there is no such asset or it is not a `T`.
    template <class T = Asset>
    Ptr<T> Load(std::string_view path)
    {
        return LoadAs(path, typeid(T)).template As<T>();
    }

    template <class T = Asset>
    Ptr<LoadRequest<T>> LoadAsync(std::string path)
    {
        return LoadRequest<T>::Start(
            [self = Ptr<Bundle>(this), path = std::move(path)] { return self->Load<T>(path); });
    }

    Ptr<Asset> LoadAs(std::string_view path, const std::type_info& type);

    /// Closes the bundle. Its loaded assets are destroyed, or else left usable; instances of templates stay either way.
    void Unload(bool destroyLoaded);

    /// The asset that one of this bundle's assets refers to, wherever it lies.
    Ptr<Asset> Resolve(const std::string& path);

private:
    struct Slot
    {
        std::size_t Index = 0;
        Ptr<Asset> Loaded;
        /// What it held when it let go, while something else holds that.
        Ref<Asset> Released;
        bool Failed = false; ///< The same bytes would fail again.
    };

    void Read(const BundleFile::Entry& entry, Slot& slot);
    Ptr<Asset> ResolveImport(const BundleFile::Import& import) const;

    BundleFile m_File;
    Visibility m_Visibility;
    std::unordered_map<std::string, Slot, IgnoreCaseHash, IgnoreCaseEqual> m_Slots;
};

} // namespace engine
