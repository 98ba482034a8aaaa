/*
 * Copies a node tree while it lies outside every scene, and puts it in its place last. `TreeCopy`
 * builds the nodes and components, pairs each with its original in the cloner, and then copies the
 * fields. `Place` hangs the finished copy under its parent or into the active scene, which is the
 * moment when its components may wake, so name, pose and fields must be set before that.
 */
#include "engine/scene/Instantiate.h"

#include "base/log/Log.h"
#include "engine/reflect/Cloner.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ComponentAssembly.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

/// Makes every node and component first and copies the fields after, so that a reference may point either way.
class TreeCopy
{
public:
    explicit TreeCopy(const Node& original) : m_Root(CopyNode(original, nullptr))
    {
        for (const auto& [from, to] : m_Components) {
            m_Cloner.CopyFields(*from, *to);
        }
    }

    const Ptr<Node>& Root() const { return m_Root; }

    // Gives null for a component that was left out of the copy because its class cannot be made.
    Ref<Component> CopyOf(const Component* original) const
    {
        for (const auto& [from, to] : m_Components) {
            if (from == original) {
                return to;
            }
        }
        return nullptr;
    }

private:
    Ptr<Node> CopyNode(const Node& original, Node* parent)
    {
        Ptr<Node> copy = New<Node>(original.Name);
        copy->Tag = original.Tag;
        copy->SetLayer(original.Layer());
        // Only sets the node's own flag: without a scene above it nothing becomes active, so no
        // hook runs during the copying.
        copy->SetActive(original.ActiveSelf());
        copy->SetParent(parent, false);
        copy->SetLocalPosition(original.LocalPosition());
        copy->SetLocalRotation(original.LocalRotation());
        copy->SetLocalScale(original.LocalScale());
        m_Cloner.Pair(original, *copy);
        CopyComponents(original, *copy);
        for (const Ptr<Node>& child : original.Children()) {
            // The returned pointer can be dropped, since the child already hangs in its parent's
            // list.
            CopyNode(*child, copy.Get());
        }
        return copy;
    }

    void CopyComponents(const Node& original, Node& copy)
    {
        std::vector<const Component*> originals;
        std::vector<const TypeInfo*> types;
        for (const Ptr<Component>& each : original.Components()) {
            const Component& component = *each;
            // `typeid` of the reference gives the component's actual class, not `Component`.
            if (const TypeInfo* type = TypeRegistry::Find(typeid(component)); type && type->CreateObject) {
                originals.push_back(&component);
                types.push_back(type);
            } else {
                LogWarning("the copy of '" + original.Name + "' lacks its " + TypeRegistry::NameOf(typeid(component)) +
                           ", which the type registry cannot make");
            }
        }
        const std::vector<Ptr<Component>> copies = AssembleComponents(copy, types);
        // Copies are matched to originals by index, which holds because `originals` and `types`
        // grew in step and a skipped component went into neither.
        for (std::size_t i = 0; i < copies.size(); ++i) {
            m_Cloner.Pair(*originals[i], *copies[i]);
            m_Components.emplace_back(originals[i], copies[i]);
        }
    }

    // These two must stay declared before `m_Root`: members are initialised in order of
    // declaration, and `CopyNode`, which makes the root, fills both.
    Cloner m_Cloner;
    std::vector<std::pair<const Component*, Ptr<Component>>> m_Components;
    Ptr<Node> m_Root;
};

Ref<Node> Place(const Ptr<Node>& copy, const Ref<Node>& parent)
{
    if (parent) {
        copy->SetParent(parent, false);
    } else {
        SceneManager::MoveToScene(copy, SceneManager::ActiveScene());
    }
    return copy;
}

} // namespace

Ref<Node> Instantiate(const Ref<Node>& original, const Ref<Node>& parent)
{
    return Place(CopyDetached(*original), parent);
}

Ref<Node> Instantiate(const Ref<Node>& original, Vector3 position, Quaternion rotation, const Ref<Node>& parent)
{
    const Ptr<Node> copy = CopyDetached(*original);
    // World place becomes local place before the copy has its parent, so that waking hooks find
    // the final pose. Under an unrotated parent at x = 10 with scale 2, a position of x = 14
    // becomes a local x of 2.
    copy->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    copy->SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
    return Place(copy, parent);
}

Ref<Component> InstantiateComponent(const Ref<Component>& original, const Ref<Node>& parent)
{
    const TreeCopy copy(*original->GetNode());
    Place(copy.Root(), parent);
    return copy.CopyOf(original.Get());
}

Ptr<Node> CopyDetached(const Node& original)
{
    return TreeCopy(original).Root();
}

} // namespace engine
