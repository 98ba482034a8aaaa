#pragma once

#include "engine/Fwd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Routine;
class RunningRoutine;

/// What the update pass can call in a component's place. A component whose per-frame work lies in an object of its
/// own hands that object to `Component::SetUpdateStep`; the pass then steps it where the component stands in the
/// order, and does not touch the component.
class UpdateStep
{
public:
    virtual void StepUpdate() = 0;

protected:
    ~UpdateStep() = default;
};

/// A piece of behaviour or data on a node, which owns it; hold it by `Ref`. Main thread.
///
/// The engine calls the hooks below, and logs what they throw. `Awake` and `OnEnable` run inside the call that makes
/// the component active; `Start` runs before its first update.
class Component : public Object
{
public:
    Component();
    Component(const Component&) = delete;
    ~Component() override;

    /// Components of one size are made side by side, so that a pass over many of them reads few lines of memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept;

    /// Empty in the constructor.
    const Ref<Node>& GetNode() const { return m_Node; }
    /// Positive, and never used twice.
    int InstanceId() const { return m_InstanceId; }

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    /// True from just before `OnEnable` to just before `OnDisable`.
    bool IsActiveAndEnabled() const { return m_Running; }

    /// Runs `routine` up to its first wait. It is stopped when the node is deactivated or the component destroyed.
    /// On a node that is not active this logs an error and runs nothing. The result tests false once it has ended.
    Ref<RunningRoutine> StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const Ref<RunningRoutine>& routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    /// The renderer of the same node came into or left the view of every camera.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

protected:
    /// It has joined a node, active or not. Fields that content sets may still be missing.
    virtual void OnAttached() {}
    /// It is about to leave its node, whether or not it ever woke.
    virtual void OnDetached() {}

    /// Once, when the node is first active, even if the component is disabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only if it woke. References to it, its node and the rest of the dying tree still hold.
    virtual void OnDestroy() {}

    /// From now on the update pass calls `step` in place of `Update`, at the component's place in the pass, while the
    /// component is enabled; null returns to `Update`. The step must live as long as the component holds it.
    void SetUpdateStep(UpdateStep* step);

    /// A child of the node was added, removed or reordered.
    virtual void OnChildrenChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class ComponentScheduler;
    friend class Node;
    friend void DestroyImmediate(const Ref<Component>& component);

    enum Pass : std::uint8_t
    {
        FixedUpdatePass,
        UpdatePass,
        LateUpdatePass,
        GuiPass,
        PassCount,
    };

    // Override these freely. They are private because the default takes the component out of the pass, so that a
    // component pays only for the passes that it uses.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnGUI();

    void Refresh();
    void Retire();
    void Detach();
    void DestroyNow();

    static constexpr int kUnlisted = -1;
    static constexpr int kUnused = -2;

    Ref<Node> m_Node;
    std::vector<Ref<RunningRoutine>> m_Routines;
    std::array<int, PassCount> m_Slots{kUnlisted, kUnlisted, kUnlisted, kUnlisted}; ///< Its place in each pass.
    UpdateStep* m_UpdateStep = nullptr;
    int m_InstanceId;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Waking = false;
    bool m_Started = false;
    bool m_Running = false;
    bool m_Dying = false;
};

namespace detail {

int NextInstanceId();

} // namespace detail
} // namespace engine
