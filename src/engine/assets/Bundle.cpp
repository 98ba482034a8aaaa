/*
 * Opens bundles, keeps the list of open ones, and loads their assets on demand. LoadAs finds the
 * slot for a path and calls Read when the slot has no usable asset; AssetReader comes back through
 * Resolve for each asset referred to, so loads nest and may cross into other bundles. A slot keeps
 * its asset in Loaded, so later loads share it, until the asset is released or the bundle
 * unloaded. Load errors are logged and give null rather than reaching the caller.
 */
#include "engine/assets/Bundle.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/LateSprites.h"
#include "engine/assets/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

namespace {

/// An asset loads those that it refers to inside its own load.
constexpr int kMaxNesting = 64;

std::vector<Ptr<Bundle>>& OpenBundles()
{
    return Immortal<std::vector<Ptr<Bundle>>>();
}

Ptr<Bundle> FindOpen(const std::string& name)
{
    const auto found = std::ranges::find_if(OpenBundles(), [&](const auto& bundle) { return bundle->Name() == name; });
    return found == OpenBundles().end() ? nullptr : *found;
}

Ptr<Bundle> List(BundleFile file)
{
    // Names are unique among open bundles, since imports are found by name. Opening a second one
    // under the same name gives null without a log entry.
    if (FindOpen(file.Name)) {
        return nullptr;
    }
    return OpenBundles().emplace_back(New<Bundle>(std::move(file), Bundle::Visibility::Listed));
}

} // namespace

Bundle::Bundle(BundleFile file, Visibility visibility) : m_File(std::move(file)), m_Visibility(visibility)
{
    for (std::size_t i = 0; i < m_File.Assets.size(); ++i) {
        // A slot holds the entry's index in m_File.Assets, so that list must not be reordered
        // while there are slots.
        m_Slots.emplace(m_File.Assets[i].Path, Slot{i});
    }
}

Ptr<Bundle> Bundle::Open(const std::string& path, std::uint64_t offset)
{
    try {
        const Bytes file = File::ReadBytes(path);
        // The bundle may start partway into a file. An offset past the end is cut to the file's
        // size, as subspan must not start beyond it: 500 in a file of 300 bytes leaves an empty
        // span.
        return List(BundleFile::Decode(ByteSpan(file).subspan(std::min<std::uint64_t>(offset, file.size()))));
    } catch (const std::exception& error) {
        LogError("cannot open the bundle " + path + ": " + error.what());
        return nullptr;
    }
}

Ptr<Bundle> Bundle::Open(ByteSpan file)
{
    try {
        return List(BundleFile::Decode(file));
    } catch (const std::exception& error) {
        LogError(std::string("cannot open the bundle in memory: ") + error.what());
        return nullptr;
    }
}

Ptr<LoadRequest<Bundle>> Bundle::OpenAsync(std::string path, std::uint64_t offset)
{
    return LoadRequest<Bundle>::Start([path = std::move(path), offset] { return Open(path, offset); });
}

std::vector<Ptr<Bundle>> Bundle::AllOpen()
{
    return OpenBundles();
}

void Bundle::UnloadAll(bool destroyLoaded)
{
    // AllOpen returns a copy, which is needed because Unload takes the bundle out of the list
    // being walked.
    for (const Ptr<Bundle>& bundle : AllOpen()) {
        bundle->Unload(destroyLoaded);
    }
}

void Bundle::ReleaseUnusedAssets()
{
    for (const Ptr<Bundle>& bundle : AllOpen()) {
        for (auto& [path, slot] : bundle->m_Slots) {
            if (slot.Loaded) {
                // The slot gives up its hold but remembers the asset, so that LoadAs can take up
                // the same object again while others still use it.
                slot.Released = slot.Loaded;
                slot.Loaded = nullptr;
            }
        }
    }
}

std::vector<std::string> Bundle::AssetPaths() const
{
    std::vector<std::string> paths;
    for (const BundleFile::Entry& entry : m_File.Assets) {
        paths.push_back(entry.Path);
    }
    return paths;
}

Ptr<Asset> Bundle::LoadAs(std::string_view path, const std::type_info& type)
{
    const auto found = m_Slots.find(path);
    if (found == m_Slots.end()) {
        return nullptr;
    }
    Slot& slot = found->second;
    const BundleFile::Entry& entry = m_File.Assets[slot.Index];
    // Asking for the wrong type gives null without loading anything, and leaves the slot free for
    // a later request with the right one.
    if (const TypeInfo* stored = TypeRegistry::Find(entry.Type); stored != nullptr && !stored->IsA(type)) {
        return nullptr;
    }
    // A released asset is tried before reading, or there could be two copies of one that is still
    // in use.
    if (!slot.Loaded && slot.Released) {
        slot.Loaded = Ptr<Asset>(std::exchange(slot.Released, nullptr));
    }
    // A failed asset is not tried again, so its error is logged once. One that was destroyed after
    // loading is read afresh.
    if (!slot.Failed && (!slot.Loaded || slot.Loaded->IsDestroyed())) {
        Read(entry, slot);
    }
    return slot.Loaded;
}

void Bundle::Read(const BundleFile::Entry& entry, Slot& slot)
{
    // One count serves all bundles, since a chain of references can pass through several. The 65th
    // load inside one another is refused, before the recursion can exhaust the stack.
    static int nesting = 0;
    ++nesting;
    try {
        if (nesting > kMaxNesting) {
            throw DataError("the chain of references that leads to it is too long");
        }
        // It enters its slot before it is read, since assets may refer to each other.
        slot.Loaded = CreateStoredObject(entry.Type, typeid(Asset)).As<Asset>();
        slot.Loaded->Name = Path::GetFileNameWithoutExtension(entry.Path);
        // If A refers to B and B back to A, the inner load returns A from its slot while A's
        // fields are still being read and its OnLoaded has not run.
        AssetReader(*this).Read(*slot.Loaded, entry.Fields());
    } catch (const std::exception& error) {
        LogError("cannot load " + entry.Path + " from the bundle " + Name() + ": " + error.what());
        slot.Failed = true;
        // The half-read asset leaves the slot and is destroyed, so that anything already pointing
        // to it can tell. There may be none, if creating it was what failed.
        if (const Ptr<Asset> partial = std::exchange(slot.Loaded, nullptr)) {
            partial->Discard();
        }
    }
    --nesting;
}

void Bundle::Unload(bool destroyLoaded)
{
    std::erase(OpenBundles(), this);
    // The slots are emptied first, so code that runs during Discard finds nothing here to load.
    // Without destroyLoaded the bundle only lets go of its assets, and those held elsewhere live
    // on.
    for (const auto& [path, slot] : std::exchange(m_Slots, {})) {
        if (destroyLoaded && slot.Loaded) {
            slot.Loaded->Discard();
        }
        if (destroyLoaded && slot.Released) {
            slot.Released->Discard();
        }
    }
    m_File.Assets.clear();
    MarkDestroyed();
}

Ptr<Asset> Bundle::Resolve(const std::string& path)
{
    // The bundle's own assets come before its imports. A path that is in neither throws, which
    // makes the load of the referring asset fail, whereas an import whose bundle is not open only
    // leaves the reference empty.
    if (Contains(path)) {
        return Load(path);
    }
    const auto import = std::ranges::find(m_File.Imports, path, &BundleFile::Import::Path);
    if (import == m_File.Imports.end()) {
        throw DataError("it refers to " + path + ", which no bundle is named for");
    }
    return ResolveImport(*import);
}

Ptr<Asset> Bundle::ResolveImport(const BundleFile::Import& import) const
{
    // Built-in bundles look up all their imports among the packaged ones, and other bundles do so
    // only for the built-in name. The rest must be open already, as they are not opened from here.
    const bool packaged = m_Visibility == Visibility::BuiltIn || import.Bundle == BundleFile::kBuiltInName;
    if (const Ptr<Bundle> home = packaged ? Resources::PackagedBundle(import.Bundle) : FindOpen(import.Bundle)) {
        return home->Load(import.Path);
    }
    // A sprite from an atlas can be asked for before its bundle is open. It is requested by the
    // atlas and its bare file name, so icons/sword.png becomes sword.
    if (!import.Atlas.empty()) {
        return RequestLateSprite(import.Atlas, Path::GetFileNameWithoutExtension(import.Path));
    }
    LogWarning("the bundle " + Name() + " refers to " + import.Path + ", but " + import.Bundle + " is not open");
    return nullptr;
}

} // namespace engine
