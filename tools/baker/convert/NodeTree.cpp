/*
 * Converts the description of a node tree into stored data, one entry for each node with its
 * properties and components. A `NodeOutline` of the whole tree is built first, so that a reference
 * can point to a node that comes later. Each node's own keys are then checked and converted, and
 * its components get the fields that those keys imply, overlaid with the fields written for them.
 * Nodes and components keep the order of the outline, because stored references are indices into
 * it.
 */
#include "baker/convert/NodeTree.h"

#include "baker/BakeContext.h"
#include "baker/Catalog.h"
#include "baker/convert/MathValues.h"
#include "baker/convert/NodeOutline.h"
#include "baker/convert/RectShorthand.h"
#include "baker/convert/ValueConverter.h"
#include "baker/model/Shapes.h"
#include "baker/source/Merge.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/rect/RectTransform.h"

namespace baker {

namespace {

using NodeEntry = NodeOutline::NodeEntry;

// Names the material of a node that has `shapes` but no `material`; it is converted just like a
// written one.
constexpr const char* kDefaultMaterial = "model";

// Keys for children and components are taken out of a copy first, since their names are
// open-ended. What is left must be one of the fixed keys, so a misspelt property is reported
// instead of being ignored.
void CheckKeys(const Source& node)
{
    Source::Map own = node.Entries();
    std::erase_if(own, [](const Source::Entry& entry) { return IsChildKey(entry.Key) || IsComponentKey(entry.Key); });
    Source(node.Where(), std::move(own))
        .AllowOnly({"active", "tag", "layer", "pos", "rot", "scale", "anchor", "size", "margin", "pivot", "shapes",
                    "material"});
}

Data ConvertProperties(const NodeEntry& node)
{
    CheckKeys(node.Description);
    Data data;
    // A key that is absent or null leaves no trace in the data.
    const auto set = [&](const char* key, const char* storedKey, const auto& convert) {
        if (const Source value = node.Description[key]; !value.IsNull()) {
            data.Set(storedKey, convert(value));
        }
    };
    // A single number for `rot` turns a rectangle about the forward axis, within its own plane,
    // and other nodes about the up axis.
    const Vector3 turnAxis = node.FindComponent(typeid(RectTransform)) ? Vector3::Forward : Vector3::Up;
    data.Set("Name", node.Name);
    // The root has no parent and so gets no such field.
    if (node.Parent) {
        data.Set("Parent", static_cast<std::int64_t>(*node.Parent));
    }
    set("active", "Active", std::mem_fn(&Source::Bool));
    set("tag", "Tag", std::mem_fn(&Source::Text));
    set("layer", "Layer", std::mem_fn(&Source::Text));
    set("pos", "Position", [](const Source& value) { return ToData(ReadVector3(value)); });
    set("rot", "Rotation", [&](const Source& value) { return ToData(ReadRotation(value, turnAxis)); });
    set("scale", "Scale", [](const Source& value) { return ToData(ReadVector3(value, Vector3::One)); });
    return data;
}

// Makes the renderer's fields from `shapes` and `material`. The mesh is built here and stored in
// place, as its type name followed by its fields, and the materials are a list of exactly one.
Data RendererFields(const Source& node, BakeContext& context)
{
    const Source material = node["material"].IsNull() ? Source(node.Where(), kDefaultMaterial) : node["material"];
    Data fields;
    fields.Set("Mesh", Data::List{TypeRegistry::NameOf(typeid(Mesh)), WriteFields(*BuildShapes(node["shapes"]))});
    fields.Set("Materials", Data::List(1, ValueConverter(context).Convert(kValueType<Ptr<Material>>, material)));
    return fields;
}

/// What the node's own keys say about one of its components.
Data ImpliedFields(const NodeEntry& node, std::size_t component, BakeContext& context)
{
    // `FindComponent` gives an optional, and an empty one equals no index. Only the first
    // component of the type matches, so a second renderer on the node doesn't receive the shapes
    // as well.
    if (component == node.FindComponent(typeid(RectTransform))) {
        // This applies even without any rectangle keys; `RectFields` then describes a rectangle
        // that fills its parent.
        return RectFields(node.Description);
    }
    if (node.Description.Has("shapes") && component == node.FindComponent(typeid(MeshRenderer))) {
        return RendererFields(node.Description, context);
    }
    return Data::Map();
}

Data ConvertComponents(const NodeOutline& outline, std::size_t index, BakeContext& context)
{
    const NodeEntry& node = outline.Nodes()[index];
    // References are resolved from the node at `index`, as paths are relative to the node that
    // holds them.
    ValueConverter converter(
        context, [&](const Source& path, const std::type_info& wanted) { return outline.Refer(index, path, wanted); });
    Data::List components;
    for (const auto& [type, written] : node.Components) {
        // One entry is appended in each round, so the size of the list is the index of the
        // component at hand.
        Data fields = ImpliedFields(node, components.size(), context);
        const Data explicitFields = converter.ConvertFields(*type, written);
        // Written fields come second so that they win over implied ones: a `SizeDelta` given in
        // the component replaces the one worked out from `size`.
        for (const auto& [name, value] : explicitFields.AsMap()) {
            fields.Set(name, value);
        }
        components.emplace_back(Data::List{type->Name, std::move(fields)});
    }
    return components;
}

} // namespace

Data ConvertNodeTree(const std::string& rootName, const Source& root, BakeContext& context)
{
    const NodeOutline outline(rootName, root);
    Data::List nodes;
    for (const NodeEntry& node : outline.Nodes()) {
        Data data = ConvertProperties(node);
        // `nodes.size()` is the outline index of this node, since nothing is skipped and the node
        // is appended only afterwards.
        data.Set("Components", ConvertComponents(outline, nodes.size(), context));
        nodes.push_back(std::move(data));
    }
    Data tree;
    tree.Set("Nodes", std::move(nodes));
    return tree;
}

} // namespace baker
