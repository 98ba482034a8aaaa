/*
 * Serves loads by path: the asset table gives a path's record, the record's type picks a
 * registered loader, and OnLoadCompleted ties the result to a reference count. UnloadAsset takes
 * the same way back and reaches the loader only when the counter agrees. Init and Reload build the
 * table before they touch the loaders. The patcher, loaders, configuration and start flag sit in
 * one State that the static methods share.
 */
#include "assets/R.h"

#include "assets/AssetLog.h"
#include "assets/AssetSystemConfig.h"
#include "assets/loading/AssetReferenceCounter.h"
#include "assets/loading/IAssetLoader.h"
#include "assets/patch/AssetPatcher.h"
#include "assets/table/AssetHashCode.h"
#include "assets/table/AssetManager.h"
#include "assets/table/FileReader.h"
#include "base/json/Bson.h"
#include "base/object/Immortal.h"
#include "core/values/TypeName.h"
#include "engine/assets/LoadHold.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"

namespace QEL::AssetSystem {
namespace {

struct State
{
    State()
    {
        // The handler captures this, so the state must still exist when the Shutdown phase comes.
        FrameLoop::On(FramePhase::Shutdown).Add([this] { EndWithEngine(); });
    }

    /// No thread may outlive the engine, whether or not the application has shut down in good order.
    void EndWithEngine()
    {
        // The loaders and the patcher stay in place, so a later Init needs no new Register. The
        // configuration goes last, and the next Cfg call reads it afresh.
        R::DeInit();
        IsInited = false;
        Config.reset();
    }

    Ptr<AssetPatcher> Patcher = New<AssetPatcher>();
    // One loader per type; Init, Reload and DeInit walk them in this map's order.
    OrderedMap<AssetType, Ptr<IAssetLoader>> Loaders;
    std::optional<AssetSystemConfig> Config;
    bool IsInited = false;
};

State& TheState()
{
    return Immortal<State>();
}

// A type without a loader throws instead of giving null, so a direct Load of a NormalFile path
// ends here in out_of_range unless a loader was registered for that type.
Ptr<IAssetLoader> AssetLoader(const Asset& asset)
{
    Ptr<IAssetLoader> loader = TheState().Loaders.GetOr(asset.Type, nullptr);
    if (!loader) {
        throw std::out_of_range(Format("no loader is registered for the asset type {0}", asset.Type));
    }
    return loader;
}

// The text in missing needs a {0}, which receives the path.
std::optional<Asset> FindOrReport(const std::string& assetPath, LogText missing = "asset not exist: {0}")
{
    std::optional<Asset> asset = AssetManager::I().GetAsset(assetPath);
    if (!asset) {
        AssetLog().Error(missing, assetPath);
    }
    return asset;
}

/// Who asks for a node gets the instance of a template.
const std::type_info& StoredType(const std::type_info& wanted)
{
    return wanted == typeid(Node) ? typeid(Template) : wanted;
}

Ptr<Object> OnLoadCompleted(const std::string& assetPath, const Ptr<engine::Asset>& loaded,
                            const std::type_info& wanted)
{
    // A failed load counts nothing, so the caller has no reference to give back.
    if (!loaded || loaded->IsDestroyed()) {
        AssetLog().Error("asset load failed: {0}", assetPath);
        return nullptr;
    }
    // The type asked for decides who releases: an instance is tied to the path through
    // AutoRelease, while a shared asset adds a count that the caller must return. The wanted type
    // must therefore be the caller's own, not the one StoredType gave the loader.
    if (wanted == typeid(Node)) {
        const Ref<Node> instance = Instantiate(loaded.As<Template>());
        AssetReferenceCounter::AutoRelease(instance, assetPath);
        return instance;
    }
    AssetReferenceCounter::Add(assetPath);
    return loaded;
}

std::optional<Json> LoadBson(const std::string& bsonName, bool rootValueIsArray)
{
    std::optional<Json> document;
    // The assignment comes after both the read and the parse, so document stays empty when either
    // throws.
    Guarded([&] { document = ParseBson(FileReader::Read(bsonName)); });
    // The top level of BSON is always a document, so an array is kept as its members: {"0": a,
    // "1": b} becomes [a, b], and the keys are dropped.
    if (document && rootValueIsArray) {
        return Json(document->Members().Values());
    }
    return document;
}

/// A version whose list is lost counts as none, so that the patcher fetches the list again.
void BuildTable()
{
    if (!AssetManager::I().Init(R::ResVersionFromFile(), R::LoadType())) {
        TheState().Patcher->ForgetCurrentResVersion();
    }
}

} // namespace

Task<> R::Init()
{
    AssetLog().Log("init begin, load type: {0}", LoadType());
    BuildTable();
    for (const Ptr<IAssetLoader>& loader : TheState().Loaders.Values()) {
        // Each loader finishes before the next one starts. If one throws, IsInited stays false and
        // tasks that wait for it go on waiting.
        co_await loader->Init();
    }
    TheState().IsInited = true;
    AssetLog().Log("init complete");
}

// Neither the reference counts nor IsInited change here, so IsInited stays true while the loaders
// are still moving over.
Task<> R::Reload()
{
    AssetLog().Log("reload begin");
    // The table comes first: it tells the loaders where the new files are.
    BuildTable();
    for (const Ptr<IAssetLoader>& loader : TheState().Loaders.Values()) {
        co_await loader->Reload();
    }
    AssetLog().Log("reload complete");
}

// Leaves IsInited as it was; EndWithEngine is what clears it.
void R::DeInit()
{
    AssetLog().Log("deinit begin");
    AssetManager::I().Clean();
    AssetReferenceCounter::CleanAll();
    for (const Ptr<IAssetLoader>& loader : TheState().Loaders.Values()) {
        loader->DeInit();
    }
    AssetLog().Log("deinit complete");
}

void R::Reset()
{
    TheState().EndWithEngine();
}

bool R::IsInited()
{
    return TheState().IsInited;
}

// Read on first use and then kept. The reference holds until EndWithEngine drops the
// configuration. A failed read stores nothing, so the next call tries again.
const AssetSystemConfig& R::Cfg()
{
    std::optional<AssetSystemConfig>& config = TheState().Config;
    if (!config) {
        config = AssetSystemConfig::Load();
    }
    if (!config) {
        throw std::runtime_error(Format("the built-in resource {0} is missing", AssetSystemConfig::kResourceName));
    }
    return *config;
}

IAssetPatcher& R::AssetPatcher()
{
    return *TheState().Patcher;
}

std::string R::ResVersionFromFile()
{
    return AssetPatcher().GetCurrentResVersion();
}

void R::Register(AssetType type, Ptr<IAssetLoader> loader)
{
    // The loader must not be null, since it is dereferenced for the log. Going through the
    // reference gives typeid the concrete class, not the interface.
    const IAssetLoader& registered = *loader;
    AssetLog().Log("asset type: {0} register loader: {1}", type, SimpleTypeName(typeid(registered)));
    TheState().Loaders[type] = std::move(loader);
}

bool R::AssetExist(const std::string& assetPath)
{
    return AssetManager::I().GetAsset(assetPath).has_value();
}

Ptr<Object> R::Load(const std::string& assetPath, const std::type_info& type)
{
    const std::optional<Asset> asset = FindOrReport(assetPath);
    if (!asset) {
        return nullptr;
    }
    return OnLoadCompleted(assetPath, AssetLoader(*asset)->Load(assetPath, *asset, StoredType(type)), type);
}

// The path is taken by value because the coroutine outlives the call, and a caller's string could
// be gone after the first wait.
Task<Ptr<Object>> R::LoadAsync(std::string assetPath, const std::type_info* type)
{
    co_await NextFrame();
    co_await engine::LoadHold::WhileHeld(assetPath);
    // Looked up after the waits, so a Reload that ran meanwhile is taken into account.
    const std::optional<Asset> asset = FindOrReport(assetPath);
    if (!asset) {
        co_return nullptr;
    }
    // The address stays good across the wait, because type_info objects live until the program
    // ends.
    const Ptr<engine::Asset> loaded = co_await AssetLoader(*asset)->LoadAsync(assetPath, *asset, &StoredType(*type));
    co_return OnLoadCompleted(assetPath, loaded, *type);
}

std::optional<Json> R::LoadJson(const std::string& assetPath, bool rootValueIsArray)
{
    // Asks the table directly, not through FindOrReport: a miss is no error yet, as the BSON form
    // may still serve.
    if (const std::optional<Asset> asset = AssetManager::I().GetAsset(assetPath)) {
        // This bypasses OnLoadCompleted, so no reference is counted and the caller must not call
        // UnloadAsset for it.
        const Ptr<TextAsset> text = AssetLoader(*asset)->Load(assetPath, *asset, typeid(TextAsset)).As<TextAsset>();
        return Json::Parse(text->Text);
    }
    const std::string bsonName = Format(".bson/{0}.bson", AssetHashCode::GetAssetPathHashCode(assetPath));
    const std::optional<Asset> file = AssetManager::I().GetAsset(bsonName);
    // An entry of any other type is treated as missing. rootValueIsArray matters only on this
    // branch; a text asset is returned as parsed.
    if (file && file->Type == AssetType::NormalFile) {
        return LoadBson(bsonName, rootValueIsArray);
    }
    AssetLog().Error("asset not exist: {0}", assetPath);
    return std::nullopt;
}

Bytes R::LoadBytes(const std::string& assetPath)
{
    return FileReader::Read(assetPath);
}

Task<Ptr<SpriteAtlas>> R::LoadSpriteAtlasNoCacheAsync(std::string tag)
{
    co_await WaitUntil(&R::IsInited);
    const Ptr<SpriteAtlas> atlas = Load<SpriteAtlas>(tag);
    if (atlas) {
        // Load has just counted one reference. Giving it back here leaves the caller with the
        // atlas alone and nothing to return.
        UnloadAsset(tag);
    }
    co_return atlas;
}

void R::UnloadAsset(const std::string& assetPath)
{
    // On false the call ends quietly, before the table is asked, so an uncounted path logs no
    // error.
    if (!AssetReferenceCounter::Remove(assetPath)) {
        return;
    }
    // The record comes from the present table. A path that a Reload has removed is logged, and no
    // loader is told.
    if (const std::optional<Asset> asset = FindOrReport(assetPath)) {
        AssetLoader(*asset)->UnloadAsset(assetPath, *asset);
    }
}

} // namespace QEL::AssetSystem
