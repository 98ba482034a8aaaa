/*
 * Runs scene loads through one coroutine, Load, which records the scene's name, opens it and makes
 * it active, or puts the old name back on failure. The name in m_LoadingScene is the lock that
 * keeps a second load out. Loader and scene manager signals feed the two callback lists, and the
 * unload signal also clears the additive name.
 */
#include "core/scene/GameSceneMgr.h"

#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace QEL {

GameSceneMgr::GameSceneMgr()
{
    SceneLoader::Loaded().Add(this, [this](const Ref<Scene>& scene, SceneLoadMode) {
        if (scene) {
            // The additive name is passed as a copy, because a listener may start or unload a
            // scene and so change the member while others still read it.
            m_Loaded(scene->Name, std::string(m_AdditiveScene));
        }
    });
    SceneManager::SceneUnloaded().Add(this, &GameSceneMgr::OnUnloaded);
}

Task<bool> GameSceneMgr::LoadScene(std::string sceneName, bool async, std::string assetPath)
{
    return Load(std::move(sceneName), std::move(assetPath), false, async);
}

Task<bool> GameSceneMgr::LoadAdditiveSceneAsync(std::string sceneName, std::string assetPath)
{
    return Load(std::move(sceneName), std::move(assetPath), true, true);
}

bool GameSceneMgr::LoadAdditiveSceneSync(const std::string& sceneName, const std::string& assetPath)
{
    // With async false, Load never reaches its co_await, so Result has no frame to wait for.
    return Load(sceneName, assetPath, true, false).Result();
}

Task<> GameSceneMgr::UnloadAdditiveSceneAsync(std::string sceneName)
{
    co_await SceneLoader::UnloadAsync(std::move(sceneName));
}

void GameSceneMgr::RegisterSceneLoadUnload(Action<const std::string&, const std::string&> onLoad,
                                           Action<const std::string&> onUnload)
{
    m_Loaded.Add(std::move(onLoad));
    m_Unloaded.Add(std::move(onUnload));
}

void GameSceneMgr::UnregisterSceneLoadUnload(const Object* owner)
{
    m_Loaded.RemoveAll(owner);
    m_Unloaded.RemoveAll(owner);
}

Task<bool> GameSceneMgr::Load(std::string sceneName, std::string assetPath, bool additive, bool async)
{
    if (IsLoading()) {
        D::I().Warning("场景 {0} 申请加载失败，当前尚未完成 {1} 场景的加载操作.", sceneName, m_LoadingScene);
        co_return false;
    }
    if (additive && sceneName == m_AdditiveScene) {
        co_return false;
    }

    // Recorded first, so that the scene's own components find the right name as they wake.
    std::string& recorded = additive ? m_AdditiveScene : m_CurrentLevelScene;
    // With no additive scene open, loading "Shop" on top records "Shop" and keeps "" as previous,
    // which a failure restores.
    const std::string previous = std::exchange(recorded, sceneName);
    m_LoadingScene = sceneName;

    Ref<Scene> scene;
    try {
        if (!assetPath.empty()) {
            ResourceMgr::LoadResource<SceneAsset>(assetPath);
        }
        const SceneLoadMode mode = additive ? SceneLoadMode::Additive : SceneLoadMode::Single;
        if (async) {
            scene = co_await SceneLoader::LoadAsync(sceneName, mode);
        } else {
            scene = SceneLoader::Load(sceneName, mode);
        }
    } catch (...) {
        D::Exception("cannot load the scene " + sceneName);
    }

    // Reached after an exception too, since the catch above ends it; a name left here would refuse
    // all later loads.
    m_LoadingScene.clear();
    if (!scene) {
        recorded = previous;
        co_return false;
    }
    SceneManager::SetActiveScene(scene);
    co_return true;
}

void GameSceneMgr::OnUnloaded(const std::string& sceneName)
{
    // Cleared before the listeners run, so CurrentScene already gives them the level.
    if (sceneName == m_AdditiveScene) {
        m_AdditiveScene.clear();
    }
    m_Unloaded(sceneName);
}

} // namespace QEL
