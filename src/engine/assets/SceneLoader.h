#pragma once

#include "base/object/CallbackList.h"
#include "engine/Fwd.h"
#include "engine/tasks/Task.h"

#include <string>

namespace engine {

enum class SceneLoadMode
{
    Single,   ///< Unloads every open scene first, and becomes the active one.
    Additive, ///< Leaves the other scenes, and the active one, as they are.
};

/// Makes scenes from scene assets, which it finds by name in the open bundles or else among the built-in resources.
/// An unknown name is a logged error that changes nothing and gives no scene. Main thread.
class SceneLoader
{
public:
    /// The nodes wake inside the call; they start, and `Loaded` is raised, in the next frame.
    static Ref<Scene> Load(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
    /// Begins in the next frame, and ends after the start callbacks and `Loaded`.
    static Task<Ref<Scene>> LoadAsync(std::string name, SceneLoadMode mode = SceneLoadMode::Single);
    /// Unloads in the next frame. False when no such scene is open by then.
    static Task<bool> UnloadAsync(std::string name);

    static CallbackList<Ref<Scene>, SceneLoadMode>& Loaded();
};

} // namespace engine
