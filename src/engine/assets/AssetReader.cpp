/*
 * Fills an asset from its stored fields and then calls its OnLoaded. A node tree is read in two
 * passes: ReadTree first makes all nodes with their components, then reads the components' fields,
 * so that a reference may point to a node further down the list. References by path go to the
 * bundle through FindAsset, and those within the tree go to m_Nodes through FindInner. m_Nodes is
 * not cleared between calls, so each tree needs a reader of its own.
 */
#include "engine/assets/AssetReader.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ComponentAssembly.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

/// Trees are walked by recursion.
constexpr int kMaxTreeDepth = 200;

// A negative number turns into a huge index, which the callers' at() then refuses with an
// exception.
std::size_t IndexIn(const Data& data)
{
    return static_cast<std::size_t>(data.AsInteger());
}

// All names are looked up before the node gets its first component, so an unknown one stops the
// load before any is added.
std::vector<const TypeInfo*> ComponentTypesOf(const Data& node)
{
    std::vector<const TypeInfo*> types;
    for (const Data& component : node.At("Components").AsList()) {
        const std::string& name = component.AsList().at(0).AsText();
        types.push_back(TypeRegistry::Find(name));
        if (types.back() == nullptr) {
            throw DataError("unknown component " + name);
        }
    }
    return types;
}

/// A `Ref` to a template's root does not own the template, yet must outlive a bundle that is unloaded with its assets
/// left usable. So such a template stays until it is discarded.
void KeepUntilDiscarded(const Ptr<Template>& asset)
{
    // The vector is never freed, so no template is destroyed by it as the program exits. Each call
    // also drops discarded templates, and the asset's own earlier entry so that it is held once.
    static auto& kept = *new std::vector<Ptr<Template>>;
    std::erase_if(kept, [&](const Ptr<Template>& each) { return each->IsDestroyed() || each == asset; });
    kept.push_back(asset);
}

Object* RootOrComponent(const Ptr<Template>& asset, const TypeInfo& wanted)
{
    KeepUntilDiscarded(asset);
    if (wanted.IsA<Node>()) {
        return asset->Root().Get();
    }
    // Only the root's own components are searched, not those of its children. The first that is of
    // the wanted class or derives from it is taken; without one the result is null.
    const auto& components = asset->Root()->Components();
    const auto found = std::ranges::find_if(components, [&](const auto& each) { return wanted.IsClassOf(*each); });
    return found == components.end() ? nullptr : found->Get();
}

} // namespace

void AssetReader::Read(Asset& asset, const Data& fields)
{
    if (const auto* tree = dynamic_cast<NodeTreeAsset*>(&asset)) {
        ReadTree(*tree, fields.At("Nodes").AsList());
    } else {
        ReadFields(asset, fields);
    }
    asset.OnLoaded();
}

Object* AssetReader::FindAsset(const std::string& path, const std::type_info& wanted)
{
    const Ptr<Asset> asset = m_Bundle.Resolve(path);
    const TypeInfo* type = TypeRegistry::Find(wanted);
    // A field for a node or component can name a template by its path and gets the root or a
    // component of it. A field of another type gets the asset itself.
    if (asset.As<Template>() && type != nullptr && (type->IsA<Node>() || type->IsA<Component>())) {
        return RootOrComponent(asset.As<Template>(), *type);
    }
    return asset.Get();
}

Object* AssetReader::FindInner(const Data& reference)
{
    // {Node: 2, Component: 0} means the first component of the third node in the list. An index
    // out of range throws.
    const LoadedNode& node = m_Nodes.at(IndexIn(reference.At("Node")));
    if (const Data* component = reference.Find("Component")) {
        return node.Components.at(IndexIn(*component)).Get();
    }
    return node.Self.Get();
}

void AssetReader::Finish(Object& object)
{
    if (auto* asset = dynamic_cast<Asset*>(&object)) {
        asset->OnLoaded();
    }
}

void AssetReader::ReadTree(const NodeTreeAsset& asset, const Data::List& nodes)
{
    for (const Data& node : nodes) {
        // The first node in the list fills the root that the asset already has; the others are
        // new.
        AddNode(m_Nodes.empty() ? Ptr<Node>(asset.Root()) : New<Node>(), node);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Data::List& components = nodes[i].At("Components").AsList();
        for (std::size_t k = 0; k < components.size(); ++k) {
            // Relies on AssembleComponents returning one component for each listed type, in the
            // same order.
            ReadFields(*m_Nodes[i].Components[k], components[k].AsList().at(1));
        }
    }
}

void AssetReader::AddNode(const Ptr<Node>& node, const Data& data)
{
    int depth = 0;
    if (!m_Nodes.empty()) {
        // Parents must come earlier in the list: the node at index 3 finds three entries here, so
        // a Parent of 3 or more throws. The root has depth 0, and a node at depth 200 is still
        // accepted.
        const LoadedNode& parent = m_Nodes.at(IndexIn(data.At("Parent")));
        depth = parent.Depth + 1;
        if (depth > kMaxTreeDepth) {
            throw DataError("the nodes are nested too deeply");
        }
        node->SetParent(parent.Self, false);
        // The parent's layer is the default, which a Layer entry of the node's own replaces below.
        node->SetLayer(parent.Self->Layer());
    }
    node->Name = data.At("Name").AsText();
    if (const Data* layer = data.Find("Layer")) {
        node->SetLayer(Layers::FromName(layer->AsText()));
    }
    if (const Data* tag = data.Find("Tag")) {
        node->Tag = tag->AsText();
    }
    if (const Data* active = data.Find("Active")) {
        node->SetActive(active->AsBool());
    }
    ReadPose(*node, data);
    // The node's place in m_Nodes is the index that references use, so each node must be added
    // exactly once and in list order.
    m_Nodes.push_back({node, AssembleComponents(*node, ComponentTypesOf(data)), depth});
}

void AssetReader::ReadPose(Node& node, const Data& data)
{
    // The default passed in sets the type to read and is returned unchanged when the key is left
    // out.
    const auto read = [&]<class T>(std::string_view key, T value) {
        if (const Data* stored = data.Find(key)) {
            ReadValue(kValueType<T>, &value, *stored);
        }
        return value;
    };
    node.SetLocalPosition(read("Position", Vector3::Zero));
    node.SetLocalRotation(read("Rotation", Quaternion::Identity));
    node.SetLocalScale(read("Scale", Vector3::One));
}

} // namespace engine
