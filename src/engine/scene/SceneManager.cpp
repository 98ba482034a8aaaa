/*
 * Holds the open scenes in one shared object and creates, unloads and searches them through it. A
 * scene enters the list in CreateScene and leaves it in Unload, which takes it out before
 * destroying its nodes, so code that runs during the destruction no longer finds it there.
 * Searches walk a copy of the root list, open scenes first and kept nodes last, and stop at the
 * first match.
 */
#include "engine/scene/SceneManager.h"

#include "base/object/Immortal.h"

#include <algorithm>

namespace engine {
namespace {

struct OpenScenes
{
    std::vector<Ptr<Scene>> All;
    // Stays out of `All`, so Scenes, FindScene and Unload never reach it; AllRoots and
    // UnloadEverything name it separately.
    Ptr<Scene> Kept = New<Scene>("KeptAcrossLoads");
    Ref<Scene> Active;
    CallbackList<const std::string&> Unloaded;
};

OpenScenes& Open()
{
    return Immortal<OpenScenes>();
}

/// The first result of `pick` among the active nodes at and below `node`, depth first.
template <class Pick>
Ref<Node> SearchBelow(Node& node, const Pick& pick)
{
    // An inactive node ends the search for its whole subtree, so `pick` sees active nodes only.
    if (!node.ActiveInHierarchy()) {
        return nullptr;
    }
    Ref<Node> found = pick(node);
    for (auto child = node.Children().begin(); !found && child != node.Children().end(); ++child) {
        found = SearchBelow(**child, pick);
    }
    return found;
}

template <class Pick>
Ref<Node> SearchActive(const Pick& pick)
{
    for (const Ref<Node>& root : SceneManager::AllRoots()) {
        if (Ref<Node> found = SearchBelow(*root, pick)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Ref<Scene> SceneManager::ActiveScene()
{
    if (!Open().Active) {
        Open().Active = Open().All.empty() ? CreateScene("Untitled") : Ref(Open().All.front());
    }
    return Open().Active;
}

void SceneManager::SetActiveScene(const Ref<Scene>& scene)
{
    Open().Active = scene;
}

std::vector<Ref<Scene>> SceneManager::Scenes()
{
    return {Open().All.begin(), Open().All.end()};
}

Ref<Scene> SceneManager::FindScene(std::string_view name)
{
    const auto found = std::ranges::find_if(Open().All, [&](const Ptr<Scene>& scene) { return scene->Name == name; });
    return found == Open().All.end() ? nullptr : Ref(*found);
}

Ref<Scene> SceneManager::CreateScene(std::string name)
{
    return Open().All.emplace_back(New<Scene>(std::move(name)));
}

void SceneManager::Unload(const Ref<Scene>& scene)
{
    const Ptr<Scene> closing = scene;
    // Nothing is erased when the scene is not open, for instance when a destroy hook unloads the
    // same scene again; the nested call then returns and listeners are told once.
    if (std::erase(Open().All, closing) == 0) {
        return;
    }
    // Cleared before the nodes go, so that a hook asking for the active scene gets another open
    // one or a new one, not the one that is closing.
    if (Open().Active == closing) {
        Open().Active = nullptr;
    }
    DestroyRoots(*closing);
    closing->MarkDestroyed();
    Open().Unloaded.Invoke(closing->Name);
}

void SceneManager::DestroyRoots(Scene& scene)
{
    // A destroy hook may add a root, by taking a node out of its parent.
    while (!scene.m_Roots.empty()) {
        // Copied because destroying and relinking change `m_Roots` during the walk.
        const std::vector<Ptr<Node>> roots(scene.m_Roots.begin(), scene.m_Roots.end());
        for (const Ptr<Node>& root : roots) {
            // Destroying an earlier root may have moved this one elsewhere, and then it is no
            // longer this scene's to destroy.
            if (root->m_Scene == &scene) {
                root->DestroyNow();
                root->Relink(nullptr, nullptr); // in case its destruction is what called this
            }
        }
    }
}

CallbackList<const std::string&>& SceneManager::SceneUnloaded()
{
    return Open().Unloaded;
}

void SceneManager::MoveToScene(const Ref<Node>& node, const Ref<Scene>& scene)
{
    if (node->m_Scene != &*scene) {
        node->MoveTo(nullptr, scene.Get(), node->m_Parent != nullptr);
    }
}

void SceneManager::AddRoots(const std::vector<Ptr<Node>>& nodes, const Ref<Scene>& scene)
{
    for (const Ptr<Node>& node : nodes) {
        node->Relink(nullptr, &*scene);
        node->InvalidatePose();
    }
    // Runs once all nodes are linked, so the first to wake finds the others in place.
    Node::RefreshActive(nodes);
}

void SceneManager::KeepAcrossLoads(const Ref<Node>& node)
{
    MoveToScene(node, Open().Kept);
}

Ref<Node> SceneManager::FindActive(std::string_view nameOrPath)
{
    const bool fromRoot = nameOrPath.starts_with('/');
    const std::string_view path = nameOrPath.substr(fromRoot ? 1 : 0);
    const std::size_t slash = path.find('/');
    return SearchActive([&](Node& node) -> Ref<Node> {
        // For "/a/b/c" the node must be a root named "a", and Find then gets "b/c". A null result
        // sends the search on to the next "a".
        if (node.Name != path.substr(0, slash) || (fromRoot && node.m_Parent)) {
            return nullptr;
        }
        const Ref<Node> found = node.Find(slash == std::string_view::npos ? "" : path.substr(slash + 1));
        // SearchBelow checked only the node where the path starts, so the one at its end is
        // checked here.
        return found && found->ActiveInHierarchy() ? found : nullptr;
    });
}

Ref<Node> SceneManager::FindWithTag(std::string_view tag)
{
    return SearchActive([&](Node& node) -> Ref<Node> { return node.Tag == tag ? &node : nullptr; });
}

std::vector<Ref<Node>> SceneManager::AllRoots()
{
    std::vector<Ref<Node>> roots;
    for (const Ptr<Scene>& scene : Open().All) {
        roots.insert(roots.end(), scene->m_Roots.begin(), scene->m_Roots.end());
    }
    roots.insert(roots.end(), Open().Kept->m_Roots.begin(), Open().Kept->m_Roots.end());
    return roots;
}

void SceneManager::UnloadEverything()
{
    // Repeats because destroy hooks may open scenes or keep more nodes while a pass runs.
    while (!Open().All.empty() || !Open().Kept->m_Roots.empty()) {
        for (const Ref<Scene>& scene : Scenes()) {
            Unload(scene);
        }
        DestroyRoots(*Open().Kept);
    }
}

} // namespace engine
