/*
 * Keeps the node tree in order: links, active flags, components and destruction. A move runs
 * through `MoveTo`, which works out the new local pose, relinks, marks the pose stale, refreshes
 * the active flags and then tells the old and new parents. Flags and links are changed before
 * component hooks run, because a hook may look at the tree or change it again. Calls that touch
 * the hierarchy first wait for the transform jobs.
 */
#include "engine/scene/Node.h"

#include "base/log/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ITransformListener.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <utility>

namespace engine {

Ref<Node> Node::Create(std::string name, const Ref<Node>& parent)
{
    const Ptr<Node> node = New<Node>(std::move(name));
    if (parent) {
        node->SetParent(parent, false);
    } else {
        SceneManager::MoveToScene(node, SceneManager::ActiveScene());
    }
    return node;
}

Node::Node(std::string name) : Name(std::move(name)), m_InstanceId(detail::NextInstanceId()) {}

Node::~Node()
{
    SyncTransformJobs();
    // A child that is held elsewhere may outlive this node, and its plain parent pointer would
    // then dangle.
    for (const Ptr<Node>& child : m_Children) {
        child->m_Parent = nullptr;
    }
}

Ref<Scene> Node::GetScene() const
{
    return m_Parent ? m_Parent->GetScene() : m_Scene;
}

void Node::SetLayer(int layer)
{
    if (std::exchange(m_Layer, layer) == layer) {
        return;
    }
    NoteChange();
    if (m_KeptRenderers != 0) {
        TellRenderScene();
    }
}

void Node::SetActive(bool active)
{
    if (std::exchange(m_ActiveSelf, active) != active) {
        NoteChange();
    }
    RefreshActive();
}

// Held, because a hook may destroy the node. Nothing is allocated unless the flag changes.
void Node::RefreshActive()
{
    const Ptr<Node> self(this);
    std::vector<Ptr<Component>> affected;
    PropagateActive(affected);
    for (const Ptr<Component>& component : affected) {
        component->Refresh();
    }
}

// All flags change before any hook runs, so that a hook sees the whole tree in its new state.
void Node::RefreshActive(const std::vector<Ptr<Node>>& nodes)
{
    std::vector<Ptr<Component>> affected;
    for (const Ptr<Node>& node : nodes) {
        node->PropagateActive(affected);
    }
    for (const Ptr<Component>& component : affected) {
        component->Refresh();
    }
}

void Node::PropagateActive(std::vector<Ptr<Component>>& affected)
{
    // A root needs a scene to be active, any other node an active parent, so a tree outside every
    // scene is inactive throughout.
    const bool active = m_ActiveSelf && !m_Dying && (m_Parent ? m_Parent->m_Active : m_Scene != nullptr);
    // If the result is the same, nothing below can change through it and the walk stops. Switching
    // off a child of an inactive parent therefore runs no hooks.
    if (std::exchange(m_Active, active) == active) {
        return;
    }
    // Owning pointers are collected, so a hook may remove components or nodes without upsetting
    // the caller's walk.
    affected.insert(affected.end(), m_Components.begin(), m_Components.end());
    for (const Ptr<Node>& child : m_Children) {
        child->PropagateActive(affected);
    }
}

Ref<Node> Node::Root() const
{
    return m_Parent ? m_Parent->Root() : const_cast<Node*>(this);
}

void Node::SetParent(const Ref<Node>& parent, bool keepWorldPose)
{
    if (parent && parent->IsChildOf(this)) {
        throw std::invalid_argument("'" + Name + "' cannot become a child of its own descendant");
    }
    // Giving a node the parent that it has already leaves its place among the siblings alone. With
    // a null parent it becomes a root of the scene that it is in now.
    if (parent.Get() != m_Parent) {
        MoveTo(parent.Get(), parent ? nullptr : GetScene().Get(), keepWorldPose);
    }
}

void Node::MoveTo(Node* parent, Scene* scene, bool keepWorldPose)
{
    SyncTransformJobs();
    // A dying tree is fixed: nothing can be rescued from it or hung into it.
    if (m_Dying || (parent && parent->m_Dying)) {
        return;
    }
    Node* const oldParent = m_Parent;
    // The world pose is read here because after `Relink` it would be worked out from the new
    // parent.
    if (keepWorldPose) {
        const Vector3 position = Position();
        const Quaternion rotation = Rotation();
        const Vector3 scale = LossyScale();
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One;
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; under a parent scale of
        // 0 it becomes 0 instead of dividing by zero.
        const auto ratio = [](float own, float parents) { return parents != 0 ? own / parents : 0; };
        m_LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
        m_LocalRotation = parent ? parent->Rotation().Inverse() * rotation : rotation;
        m_LocalScale = {ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y), ratio(scale.z, parentScale.z)};
    }
    Relink(parent, scene);
    InvalidatePose();
    // The new parent first: this node may carry the current epoch's mark already, which would stop the mark there.
    for (Node* const changed : {parent, this, oldParent}) {
        if (changed) {
            changed->NoteChange();
        }
    }
    if (m_TransformListener) {
        m_TransformListener->OnParentChanged(keepWorldPose);
    }
    RefreshActive();
    for (Node* const changed : {oldParent, parent}) {
        if (changed) {
            changed->NotifyChildrenChanged();
        }
    }
}

SiblingList* Node::Siblings() const
{
    if (m_Parent) {
        return &m_Parent->m_Children;
    }
    return m_Scene ? &m_Scene->m_Roots : nullptr;
}

void Node::Relink(Node* parent, Scene* scene)
{
    SyncTransformJobs();
    // `Siblings` follows the current links, so it names the old list here and the new one once the
    // links below are set.
    if (SiblingList* const siblings = Siblings(); siblings && siblings->IndexOf(this) >= 0) {
        siblings->RemoveAt(static_cast<std::size_t>(siblings->IndexOf(this)));
    }
    m_Parent = parent;
    m_Scene = scene;
    if (SiblingList* const siblings = Siblings()) {
        siblings->PushBack(this);
    }
}

void Node::NotifyChildrenChanged()
{
    // Size and active flag are read again in each round, as a hook may add or remove components or
    // switch the node off.
    for (std::size_t i = 0; m_Active && i < m_Components.size(); ++i) {
        if (Component* const component = m_Components[i].Get(); component->m_Awoken) {
            Guarded([component] { component->OnChildrenChanged(); });
        }
    }
}

bool Node::IsChildOf(const Ref<Node>& ancestor) const
{
    return ancestor.Get() == this || (m_Parent && m_Parent->IsChildOf(ancestor));
}

int Node::SiblingIndex() const
{
    const SiblingList* const siblings = Siblings();
    return siblings ? siblings->IndexOf(this) : 0;
}

void Node::SetSiblingIndex(int index)
{
    SyncTransformJobs();
    SiblingList* const siblings = Siblings();
    if (!siblings) {
        return;
    }
    const int last = static_cast<int>(siblings->size()) - 1;
    const int from = siblings->IndexOf(this);
    // With four siblings, -1 and 9 both mean index 3.
    const int to = index < 0 || index > last ? last : index;
    if (from == to) {
        return;
    }
    // The target index counts in the list without this node: in A B C D, moving A to 2 leaves B C
    // D first and then gives B C A D.
    siblings->Insert(static_cast<std::size_t>(to), siblings->RemoveAt(static_cast<std::size_t>(from)));
    NoteChange();
    if (m_Parent) {
        m_Parent->NotifyChildrenChanged();
    }
}

Ref<Node> Node::Find(std::string_view path) const
{
    if (path.empty()) {
        return const_cast<Node*>(this);
    }
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    if (name == "..") {
        // A ".." above the root finds nothing.
        return m_Parent ? m_Parent->Find(rest) : nullptr;
    }
    for (const Ptr<Node>& child : m_Children) {
        if (child->Name == name) {
            // Siblings may share a name, so when the rest of the path is not found below one, the
            // next of that name is tried.
            if (Ref<Node> found = child->Find(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string Node::Path() const
{
    return m_Parent ? m_Parent->Path() + '/' + Name : Name;
}

void Node::Attach(const Ptr<Component>& component)
{
    if (component->m_Node) {
        throw std::invalid_argument("the component already belongs to '" + component->m_Node->Name + "'");
    }
    // Required components go in first, so they stand earlier in the list and have had their own
    // `Refresh` before this one's hooks run.
    AttachRequiredBy(*component);
    component->m_Node = this;
    m_Components.push_back(component);
    NoteChange();
    // By now the node is set and the component listed, so its hooks can find both.
    component->OnAttached();
    component->Refresh();
}

void Node::AttachRequiredBy(const Component& component)
{
    const TypeInfo* const type = TypeRegistry::Find(typeid(component));
    if (!type) {
        return;
    }
    for (const TypeInfo* const required : type->RequiredComponents()) {
        const auto meets = [required](const Ptr<Component>& present) { return required->IsClassOf(*present); };
        // Asked afresh for each requirement, since attaching an earlier one may have brought this
        // one along.
        if (std::ranges::none_of(m_Components, meets)) {
            Attach(TypeRegistry::Create<Component>(required->Name));
        }
    }
}

bool Node::Visit(Search search, bool includeInactive, Visitor visitor, void* result) const
{
    // A template is never active, so there the nodes' own flags decide.
    const bool counts = search != Search::Parents || includeInactive || m_Active || (m_ActiveSelf && !GetScene());
    if (counts) {
        for (const Ptr<Component>& component : m_Components) {
            if (visitor(component.Get(), result)) {
                return true;
            }
        }
    }
    if (search == Search::Children) {
        return std::ranges::any_of(m_Children, [&](const Ptr<Node>& child) {
            // The filter sits on the way down: an inactive child is skipped with everything below
            // it, while the node where the search began is not tested.
            return (includeInactive || child->m_ActiveSelf) && child->Visit(search, includeInactive, visitor, result);
        });
    }
    return search == Search::Parents && m_Parent && m_Parent->Visit(search, includeInactive, visitor, result);
}

// In three rounds, so that every hook still finds the whole tree: all are disabled, all hear of it, all go.
void Node::DestroyNow()
{
    SyncTransformJobs();
    if (m_Dying) {
        return;
    }
    std::vector<Ptr<Node>> doomed;
    // The dying marks must come before `RefreshActive`: they are what turns every flag in the tree
    // off, and they make `MoveTo` refuse moves that hooks try from here on.
    Doom(doomed);
    RefreshActive();

    for (const Ptr<Node>& node : doomed) {
        // Walks a copy of the list, which keeps the components alive and the walk valid if a
        // callback changes the original.
        for (const Ptr<Component>& component : std::vector(node->m_Components)) {
            component->Retire();
        }
    }

    for (const Ptr<Node>& node : doomed) {
        // From the last to the first, so that a component generally goes before those it required,
        // which were attached ahead of it.
        while (!node->m_Components.empty()) {
            const Ptr<Component> last = node->m_Components.back();
            last->Detach();
            // Erased by value and not with `pop_back`, because `Detach` runs first and the
            // component need no longer be the last, or in the list at all.
            std::erase(node->m_Components, last);
        }
    }
    // Remembered now, because `Relink` clears it and the parent must still be told.
    Node* const parent = m_Parent;
    Relink(nullptr, nullptr);
    if (parent) {
        parent->NoteChange();
    }
    for (const Ptr<Node>& node : doomed) {
        for (const Ptr<Node>& child : std::exchange(node->m_Children, {})) {
            // Whoever still holds a destroyed child finds it without a parent.
            child->m_Parent = nullptr;
        }
        node->MarkDestroyed();
    }
    // Told last, when this node has left the parent's list and is marked destroyed.
    if (parent) {
        parent->NotifyChildrenChanged();
    }
}

void Node::Doom(std::vector<Ptr<Node>>& doomed)
{
    // A child whose own destruction is already under way was gathered by that call, with all below
    // it, and is not gathered twice.
    if (std::exchange(m_Dying, true)) {
        return;
    }
    doomed.push_back(this);
    for (const Ptr<Node>& child : m_Children) {
        child->Doom(doomed);
    }
}

} // namespace engine
