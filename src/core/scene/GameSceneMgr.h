#pragma once

#include "base/object/CallbackList.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"

#include <string>

namespace QEL {

/// Loads the level scene, and one additive scene on top of it, one load at a time. Main thread only.
///
/// A load is refused, with a warning, while another is under way. An `assetPath` names an asset to load first, which
/// opens the bundle that holds the scene.
class GameSceneMgr final : public SingletonModule<GameSceneMgr>
{
public:
    GameSceneMgr();

    // The scenes outlive a log-out.
    void Init() override {}
    void DeInit() override {}

    bool IsLoading() const { return !m_LoadingScene.empty(); }
    const std::string& CurrentLevelScene() const { return m_CurrentLevelScene; }

    /// Empty when there is none.
    const std::string& AdditiveScene() const { return m_AdditiveScene; }

    /// The additive scene, else the level.
    const std::string& CurrentScene() const { return m_AdditiveScene.empty() ? m_CurrentLevelScene : m_AdditiveScene; }

    /// Replaces all open scenes. False if the load was refused or failed.
    Task<bool> LoadScene(std::string sceneName, bool async = true, std::string assetPath = {});

    /// Opens a scene beside the level and makes it the active one. Also false if it is the additive scene already.
    Task<bool> LoadAdditiveSceneAsync(std::string sceneName, std::string assetPath = {});
    bool LoadAdditiveSceneSync(const std::string& sceneName, const std::string& assetPath = {});

    Task<> UnloadAdditiveSceneAsync(std::string sceneName);

    /// `onLoad(sceneName, additiveScene)` and `onUnload(sceneName)` hear of every scene, until their owner is gone.
    void RegisterSceneLoadUnload(Action<const std::string&, const std::string&> onLoad,
                                 Action<const std::string&> onUnload = nullptr);
    void UnregisterSceneLoadUnload(const Object* owner);

private:
    Task<bool> Load(std::string sceneName, std::string assetPath, bool additive, bool async);
    void OnUnloaded(const std::string& sceneName);

    std::string m_CurrentLevelScene;
    std::string m_AdditiveScene;
    std::string m_LoadingScene;
    CallbackList<const std::string&, const std::string&> m_Loaded;
    CallbackList<const std::string&> m_Unloaded;
};

} // namespace QEL
