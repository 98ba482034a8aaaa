#pragma once

#include "base/object/CallbackList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

/// The open scenes, and searches through them. Main thread.
class SceneManager
{
public:
    /// Where new nodes land. When no scene is open, an empty one is made.
    static Ref<Scene> ActiveScene();
    static void SetActiveScene(const Ref<Scene>& scene);

    /// Without the hidden scene of the nodes that are kept across loads.
    static std::vector<Ref<Scene>> Scenes();
    static Ref<Scene> FindScene(std::string_view name);
    static Ref<Scene> CreateScene(std::string name);
    /// Destroys the scene and its nodes inside the call.
    static void Unload(const Ref<Scene>& scene);
    static CallbackList<const std::string&>& SceneUnloaded();

    /// Makes `node` a root of `scene`, keeping its world pose.
    static void MoveToScene(const Ref<Node>& node, const Ref<Scene>& scene);
    /// The same for nodes outside every scene, which all become active before the first one wakes.
    static void AddRoots(const std::vector<Ptr<Node>>& nodes, const Ref<Scene>& scene);
    /// Makes `node` a root that no load or unload of a scene destroys.
    static void KeepAcrossLoads(const Ref<Node>& node);

    /// The first active node of that name. A path "a/b" finds a node b below any a; "/a/b" only below a root a.
    static Ref<Node> FindActive(std::string_view nameOrPath);
    static Ref<Node> FindWithTag(std::string_view tag);

    template <class T>
    static std::vector<Ref<T>> FindComponents(bool includeInactive = false)
    {
        std::vector<Ref<T>> found;
        for (const Ref<Node>& root : AllRoots()) {
            if (includeInactive || root->ActiveInHierarchy()) {
                const std::vector<Ref<T>> below = root->GetComponentsInChildren<T>(includeInactive);
                found.insert(found.end(), below.begin(), below.end());
            }
        }
        return found;
    }
    template <class T>
    static Ref<T> FindComponent(bool includeInactive = false)
    {
        const std::vector<Ref<T>> found = FindComponents<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    /// The roots of all scenes, with those that are kept across loads.
    static std::vector<Ref<Node>> AllRoots();

private:
    friend class FrameLoop;

    static void DestroyRoots(Scene& scene);
    static void UnloadEverything();
};

} // namespace engine
