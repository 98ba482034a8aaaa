#pragma once

#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/Fwd.h"
#include "engine/jobs/TransformSync.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SiblingList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ITransformListener;

/// One thing in a scene: a name, a pose, children and components. Its parent or its scene owns it; hold it by `Ref`.
/// Main thread, but for the jobs that the job system runs over transforms: while one of those runs, the pose and
/// hierarchy calls wait for it to end.
class alignas(64) Node final : public Object
{
    // What a frame reads of every node, culling and posing bones, comes first and lies together, so that a walk over
    // many nodes touches as few lines of memory as it can: the node starts a cache line, the pose that culling reads
    // ends the second, and the local pose that a player writes lies within the third.

    mutable Matrix4x4 m_LocalToWorld;
    /// The world rotation, made with the matrix.
    mutable Quaternion m_Rotation;
    /// Jobs that move nodes on other threads mark the descendants of what they move, a node's from several at once.
    mutable std::atomic<bool> m_PoseStale{true};
    /// How many of its renderers the render scene keeps in their places until the node changes, up to the most that
    /// it holds; the node then tells the scene when its world pose or its layer changes.
    std::uint8_t m_KeptRenderers = 0;
    /// Whether it is in the render scene's list of nodes whose kept renderers culling looks at again.
    bool m_InRenderSceneList = false;
    mutable std::uint32_t m_PoseVersion = 0;
    int m_Layer = 0;
    /// The epoch of the last change in this node or below it; see `SubtreeChanges`.
    mutable std::atomic<std::uint32_t> m_ChangedIn{0};
    Node* m_Parent = nullptr;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation = Quaternion::Identity;
    Vector3 m_LocalScale = Vector3::One;
    ITransformListener* m_TransformListener = nullptr;
    SiblingList m_Children;

public:
    /// A new node at the root of the active scene, or under `parent` with the identity as its local pose.
    static Ref<Node> Create(std::string name, const Ref<Node>& parent = nullptr);

    /// A node outside every scene. It is not active, so nothing in it wakes until it gets a parent or a scene.
    /// Templates are such nodes.
    explicit Node(std::string name = {});
    Node(const Node&) = delete;
    ~Node() override;

    std::string Name;
    std::string Tag;

    /// Positive, and never used twice.
    int InstanceId() const { return m_InstanceId; }
    /// Empty outside every scene.
    Ref<Scene> GetScene() const;

    /// See `Layers`.
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    /// Whether it lies in a scene, and it and all its ancestors are active.
    bool ActiveInHierarchy() const { return m_Active; }
    /// Wakes, enables or disables the components below inside the call.
    void SetActive(bool active);

    // ---- Hierarchy

    Ref<Node> Parent() const { return m_Parent; }
    /// For walks that call nothing back.
    Node* ParentPointer() const { return m_Parent; }
    Ref<Node> Root() const;
    /// Moves it behind the last child of `parent`, or to the root of its scene. Throws if that made a cycle.
    void SetParent(const Ref<Node>& parent, bool keepWorldPose = true);
    /// True for the node itself, too.
    bool IsChildOf(const Ref<Node>& ancestor) const;

    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Ref<Node> GetChild(int index) const { return m_Children.at(static_cast<std::size_t>(index)); }
    /// The live list: copy it before a walk that may change it.
    const SiblingList& Children() const { return m_Children; }
    int SiblingIndex() const;
    /// An index outside the siblings means the last place.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

    /// The descendant at a path such as "a/b", active or not; the node itself for an empty path.
    Ref<Node> Find(std::string_view path) const;
    /// The names from the root down to this node, joined by "/".
    std::string Path() const;

    // ---- Pose

    const Vector3& LocalPosition() const
    {
        SyncTransformJobs();
        return m_LocalPosition;
    }
    const Quaternion& LocalRotation() const
    {
        SyncTransformJobs();
        return m_LocalRotation;
    }
    const Vector3& LocalScale() const
    {
        SyncTransformJobs();
        return m_LocalScale;
    }
    Vector3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const { return LocalToWorld().Position(); }
    Quaternion Rotation() const
    {
        LocalToWorld();
        return m_Rotation;
    }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// The product of the scales down to here; exact unless a scaled ancestor has a rotated child.
    Vector3 LossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    Vector3 Right() const { return Rotation() * Vector3::Right; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    /// A direction of length zero changes nothing.
    void SetForward(Vector3 direction, Vector3 up = Vector3::Up);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up) { SetForward(target - Position(), up); }

    // Read by the thousands in every frame, most of them of poses that did not change: such a read is a look at two
    // flags here, and only a stale pose is made again, out of line.
    const Matrix4x4& LocalToWorld() const
    {
        SyncTransformJobs();
        // Looked at before it is exchanged: a locked exchange on every read of a pose that has not changed costs more
        // than the rest of the read, and writes a line that the reading thread need not own.
        if (m_PoseStale.load(std::memory_order_relaxed)) [[unlikely]] {
            RefreshPose();
        }
        return m_LocalToWorld;
    }
    /// Changes whenever the world pose may have, so that what is derived from it can be cached.
    std::uint32_t PoseVersion() const
    {
        LocalToWorld();
        return m_PoseVersion;
    }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint3x4(local); }
    Vector3 TransformVector(Vector3 local) const { return LocalToWorld().MultiplyVector(local); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    /// An axis that is scaled to zero gives zero.
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// The inverse of `LocalToWorld`, made from the local poses up the chain as `InverseTransformPoint` takes them,
    /// and kept, with those of the ancestors, until the pose changes: for a point asked for again and again.
    const Matrix4x4& WorldToLocal() const;
    Vector3 InverseTransformVector(Vector3 world) const;
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    // ---- Changes below a node, for what is worked out from a whole subtree and kept until it changes

    /// A mark that moves whenever anything changed in this node or below it since it was last read: a local pose,
    /// the layer, the active flag, a child that came, went or moved among its siblings, a component that came, went,
    /// was enabled or disabled, or a change that a component told with `NoteChange`. What changes above the node is not
    /// counted: `PoseVersion` tells a move of an ancestor.
    std::uint32_t SubtreeChanges() const;
    /// Tells `SubtreeChanges` of this node and of those above it that something changed here. Components call it
    /// when something that they show, and that others may have worked out from them, changes.
    void NoteChange();

    ITransformListener* TransformListener() const { return m_TransformListener; }
    void SetTransformListener(ITransformListener* listener)
    {
        SyncTransformJobs();
        m_TransformListener = listener;
    }

    // ---- Components. `T` is a component's class, a base of it, or an interface that it implements.

    /// Adds the components that `T` requires, then `T`. On an active node they wake and are enabled inside the call.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args)
    {
        const Ptr<T> component = New<T>(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }
    template <class T>
    Ref<T> GetOrAddComponent()
    {
        const Ref<T> present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }
    /// Takes a component that belongs to no node yet, as `AddComponent` does.
    void Attach(const Ptr<Component>& component);
    /// The live list, in the order of adding.
    const std::vector<Ptr<Component>>& Components() const { return m_Components; }

    template <class T>
    Ref<T> GetComponent() const
    {
        return First<T>(Search::Self, true);
    }
    /// Depth first, beginning with this node, which counts even when it is not active.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const
    {
        return First<T>(Search::Children, includeInactive);
    }
    /// Upwards, beginning with this node.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const
    {
        return First<T>(Search::Parents, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const
    {
        return All<T>(Search::Self, true);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const
    {
        return All<T>(Search::Children, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const
    {
        return All<T>(Search::Parents, includeInactive);
    }

private:
    friend class Component;
    friend class RenderScene;
    friend class SceneManager;
    friend void DestroyImmediate(const Ref<Node>& node);

    enum class Search
    {
        Self,
        Children,
        Parents,
    };

    /// Is shown one component after the other, and ends the search by returning true.
    using Visitor = bool (*)(Component* component, void* result);
    bool Visit(Search search, bool includeInactive, Visitor visitor, void* result) const;

    template <class T>
    Ref<T> First(Search search, bool includeInactive) const
    {
        T* found = nullptr;
        const Visitor take = [](Component* component, void* result) {
            return (*static_cast<T**>(result) = ComponentCast<T>(component)) != nullptr;
        };
        Visit(search, includeInactive, take, &found);
        return found;
    }

    template <class T>
    std::vector<Ref<T>> All(Search search, bool includeInactive) const
    {
        std::vector<Ref<T>> found;
        const Visitor collect = [](Component* component, void* result) {
            if (T* match = ComponentCast<T>(component)) {
                static_cast<std::vector<Ref<T>>*>(result)->emplace_back(match);
            }
            return false;
        };
        Visit(search, includeInactive, collect, &found);
        return found;
    }

    /// The list that holds it among its siblings, its parent's children or its scene's roots; none outside every
    /// scene.
    SiblingList* Siblings() const;
    void Relink(Node* parent, Scene* scene);
    void MoveTo(Node* parent, Scene* scene, bool keepWorldPose);
    void NotifyChildrenChanged();
    void RefreshActive();
    static void RefreshActive(const std::vector<Ptr<Node>>& nodes);
    void AttachRequiredBy(const Component& component);
    void PropagateActive(std::vector<Ptr<Component>>& affected);
    void InvalidatePose();
    /// Makes the world pose again from the local one and the parent's, unless another thread did so first.
    void RefreshPose() const;
    /// Tells the render scene that the world pose or the layer of a node with kept renderers changed.
    void TellRenderScene();
    void DestroyNow();
    void Doom(std::vector<Ptr<Node>>& doomed);

    /// The world-to-local matrix and the pose version that it was made for; made on first use.
    struct InversePose
    {
        Matrix4x4 Matrix;
        std::uint32_t Version = 0;
    };
    mutable std::unique_ptr<InversePose> m_WorldToLocal;
    Scene* m_Scene = nullptr; ///< Set on roots only.
    std::vector<Ptr<Component>> m_Components;

    int m_InstanceId;
    bool m_ActiveSelf = true;
    bool m_Active = false;
    bool m_Dying = false;
};

} // namespace engine
