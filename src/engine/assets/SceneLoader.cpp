/*
 * Finds a scene asset by name, copies its nodes and puts the copies into a new scene. The
 * immediate and the asynchronous load share one build step and differ in when it runs. Both leave
 * the announcement to a task that waits one more frame, so listeners hear of a scene only after
 * its nodes have had their start.
 */
#include "engine/assets/SceneLoader.h"

#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/LoadHold.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Wait.h"

namespace engine {

namespace {

Ptr<SceneAsset> FindIn(Bundle& bundle, const std::string& name)
{
    for (const std::string& path : bundle.AssetPaths()) {
        // Either form of the name will do: "Lobby" and the full path both find
        // "scenes/lobby.unity".
        if (EqualsIgnoreCase(Path::GetFileNameWithoutExtension(path), name) || EqualsIgnoreCase(path, name)) {
            if (Ptr<SceneAsset> scene = bundle.Load<SceneAsset>(path)) {
                return scene;
            }
        }
    }
    return nullptr;
}

Ptr<SceneAsset> FindSceneAsset(const std::string& name)
{
    // Bundles opened earlier win, and any open bundle wins over the built-in one.
    for (const Ptr<Bundle>& bundle : Bundle::AllOpen()) {
        if (Ptr<SceneAsset> scene = FindIn(*bundle, name)) {
            return scene;
        }
    }
    const Ptr<Bundle> builtIn = Resources::PackagedBundle(std::string(BundleFile::kBuiltInName));
    return builtIn ? FindIn(*builtIn, name) : nullptr;
}

Ref<Scene> Build(const std::string& name, SceneLoadMode mode)
{
    const Ptr<SceneAsset> asset = FindSceneAsset(name);
    if (!asset) {
        LogError("there is no scene named " + name);
        return nullptr;
    }
    // The asset is found and copied before any scene is unloaded, so an unknown name leaves the
    // open scenes alone.
    const Ptr<Node> content = CopyDetached(*asset->Root());
    if (mode == SceneLoadMode::Single) {
        for (const Ref<Scene>& open : SceneManager::Scenes()) {
            SceneManager::Unload(open);
        }
    }
    Ref<Scene> scene = SceneManager::CreateScene(asset->Name);
    if (mode == SceneLoadMode::Single) {
        // Done before the roots are added, so that nodes waking there already find their scene
        // active.
        SceneManager::SetActiveScene(scene);
    }
    SceneManager::AddRoots({content->Children().begin(), content->Children().end()}, scene);
    return scene;
}

Task<> AnnounceOnceStarted(Ref<Scene> scene, SceneLoadMode mode)
{
    co_await NextFrame();
    // The scene may have been unloaded during the wait, or never built; neither is announced.
    if (scene) {
        SceneLoader::Loaded().Invoke(scene, mode);
    }
}

} // namespace

Ref<Scene> SceneLoader::Load(const std::string& name, SceneLoadMode mode)
{
    Ref<Scene> scene = Build(name, mode);
    // Not awaited: the caller gets the scene before `Loaded` is raised.
    AnnounceOnceStarted(scene, mode);
    return scene;
}

Task<Ref<Scene>> SceneLoader::LoadAsync(std::string name, SceneLoadMode mode)
{
    // The name is taken by value because the caller's string may be gone when the task resumes.
    co_await NextFrame();
    co_await LoadHold::WhileHeld(name);
    const Ref<Scene> scene = Build(name, mode);
    co_await AnnounceOnceStarted(scene, mode);
    co_return scene;
}

Task<bool> SceneLoader::UnloadAsync(std::string name)
{
    co_await NextFrame();
    const Ref<Scene> scene = SceneManager::FindScene(name);
    // Noted before unloading, after which the reference may no longer tell.
    const bool wasOpen = static_cast<bool>(scene);
    SceneManager::Unload(scene);
    co_return wasOpen;
}

CallbackList<Ref<Scene>, SceneLoadMode>& SceneLoader::Loaded()
{
    return Immortal<CallbackList<Ref<Scene>, SceneLoadMode>>();
}

} // namespace engine
