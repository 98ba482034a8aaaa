/*
 * Lists the nodes and components of a template and resolves written paths to indices into those
 * lists. The constructor walks the description depth first; each node gets its components, ordered
 * by what they require, before its children are visited, because a child looks at its parent's
 * components. `Refer` then splits a path into a node part and an optional component type, finds
 * the node through `Search` and `Follow`, and stores plain indices. Those indices hold only as
 * long as nodes and components are written out in the order of this outline.
 */
#include "baker/convert/NodeOutline.h"

#include "baker/convert/RectShorthand.h"
#include "baker/convert/ValueConverter.h"
#include "baker/source/Merge.h"
#include "base/text/Strings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>
#include <deque>

namespace baker {

namespace {

using ComponentEntry = NodeOutline::ComponentEntry;
using NodeEntry = NodeOutline::NodeEntry;

/// "Dot#2" names a second "Dot".
std::string WithoutSuffix(const std::string& key)
{
    // Without a '#', `find` gives `npos` and the whole key is kept.
    return key.substr(0, key.find('#'));
}

void AddInOrder(NodeEntry& node, const ComponentEntry& component, std::deque<ComponentEntry>& waiting);

/// Gives the node a component of this type now: one that is written further down, or else one with defaults.
void Ensure(NodeEntry& node, const TypeInfo& type, std::deque<ComponentEntry>& waiting)
{
    if (node.FindComponent(*type.Id)) {
        return;
    }
    // The default entry has null fields but keeps the node's place in the source for messages.
    ComponentEntry component{&type, Source(node.Description.Where())};
    // A subclass satisfies the requirement as well, so a written refinement is used in place of a
    // default component of the base type.
    const auto written = std::ranges::find_if(waiting, [&](const auto& each) { return each.Type->IsA(*type.Id); });
    if (written != waiting.end()) {
        // The entry is copied before it is erased, since erasing it from the deque invalidates the
        // iterator.
        component = *written;
        waiting.erase(written);
    } else if (type.CreateObject == nullptr) {
        node.Description.Fail("the node " + node.Name + " needs a component that is a " + type.Name);
    }
    AddInOrder(node, component, waiting);
}

// Calls `Ensure` for each required type before appending the component, and `Ensure` calls back
// here, so whole chains of requirements come out in order. If A requires B and B requires C, the
// list becomes C, B, A. `component` must not refer into `waiting`, from which entries are erased
// on the way.
void AddInOrder(NodeEntry& node, const ComponentEntry& component, std::deque<ComponentEntry>& waiting)
{
    for (const TypeInfo* required : component.Type->RequiredComponents()) {
        Ensure(node, *required, waiting);
    }
    node.Components.push_back(component);
}

/// A class and its subclass on one node are one component of the subclass, so that a piece's user can both refine
/// the class of a component and set its fields without knowing the class.
bool JoinRelative(const ComponentEntry& later, std::deque<ComponentEntry>& written)
{
    for (ComponentEntry& earlier : written) {
        const bool refines = later.Type->IsA(*earlier.Type->Id);
        if (refines || earlier.Type->IsA(*later.Type->Id)) {
            // The joined entry stays in the place of the earlier one and takes the more derived of
            // the two types, whichever was written first.
            earlier = {refines ? later.Type : earlier.Type, MergeComponent(earlier.Fields, later.Fields)};
            return true;
        }
    }
    return false;
}

void ListComponents(NodeEntry& node, bool parentIsRect)
{
    // All written components are gathered before the first is added, because `Ensure` has to find
    // those that stand further down.
    std::deque<ComponentEntry> waiting;
    for (const auto& [key, fields] : node.Description.Entries()) {
        if (!IsComponentKey(key)) {
            continue;
        }
        const ComponentEntry component{&ConcreteType(WithoutSuffix(key), typeid(Component), fields), fields};
        // A key with a suffix asks for a component of its own, so it is not joined to a relative
        // before it.
        if (key != WithoutSuffix(key) || !JoinRelative(component, waiting)) {
            waiting.push_back(component);
        }
    }
    // Under a parent with a `RectTransform` every node gets one too, even if it has no rectangle
    // keys. Doing this first puts it ahead of the other components, save those it requires itself.
    if (parentIsRect || HasRectKeys(node.Description)) {
        Ensure(node, TypeRegistry::Get(typeid(RectTransform)), waiting);
    }
    if (node.Description.Has("shapes")) {
        Ensure(node, TypeRegistry::Get(typeid(MeshRenderer)), waiting);
    }
    while (!waiting.empty()) {
        const ComponentEntry next = waiting.front();
        waiting.pop_front();
        AddInOrder(node, next, waiting);
    }
}

} // namespace

// Gives the first component that is of the type or derives from it, as an index into `Components`;
// later ones of the same type can't be reached this way.
std::optional<std::size_t> NodeOutline::NodeEntry::FindComponent(const std::type_info& type) const
{
    const auto found = std::ranges::find_if(Components, [&](const auto& each) { return each.Type->IsA(type); });
    return found == Components.end() ? std::nullopt : std::optional<std::size_t>(found - Components.begin());
}

NodeOutline::NodeOutline(const std::string& rootName, const Source& root)
{
    AddNode(rootName, root, std::nullopt);
}

void NodeOutline::AddNode(const std::string& name, const Source& description, std::optional<std::size_t> parent)
{
    // The index is taken before the node is appended and is what the children store as their
    // parent. Indices are used throughout, as references into `m_Nodes` would not survive the
    // growth of the vector during the recursion.
    const std::size_t index = m_Nodes.size();
    NodeEntry node{name, description, parent};
    ListComponents(node, parent && m_Nodes[*parent].FindComponent(typeid(RectTransform)));
    m_Nodes.push_back(std::move(node));
    if (parent) {
        m_Nodes[*parent].Children.push_back(index);
    }
    for (const auto& [key, child] : description.Entries()) {
        if (IsChildKey(key)) {
            // The first character only marks the key as a child. Siblings that differ just in
            // their suffix end up with the same name.
            AddNode(WithoutSuffix(key.substr(1)), child, index);
        }
    }
}

// A path is "node" or "node:Type". Without a type, a wanted `Node` or `Object` gives the node
// alone, and any other wanted type gives the node's first component of that type. A named type
// must itself be a kind of the wanted one.
Data NodeOutline::Refer(std::size_t from, const Source& path, const std::type_info& wanted) const
{
    const std::vector<std::string> parts = Split(path.Text(), ':');
    const std::optional<std::size_t> target = Search(from, Split(parts[0], '/', SplitOptions::RemoveEmpty));
    if (!target) {
        path.Fail("there is no node '" + parts[0] + "'");
    }
    Data reference;
    reference.Set("Node", static_cast<std::int64_t>(*target));
    if (parts.size() == 1 && (wanted == typeid(Node) || wanted == typeid(Object))) {
        return reference;
    }
    const TypeInfo* named = parts.size() > 1 ? TypeRegistry::Find(parts[1]) : nullptr;
    if (parts.size() > 1 && (named == nullptr || !named->IsA(wanted))) {
        path.Fail("'" + parts[1] + "' is no " + TypeRegistry::NameOf(wanted));
    }
    const std::type_info& type = named != nullptr ? *named->Id : wanted;
    const std::optional<std::size_t> component = m_Nodes[*target].FindComponent(type);
    if (!component) {
        path.Fail("the node " + m_Nodes[*target].Name + " has no " + TypeRegistry::NameOf(type));
    }
    reference.Set("Component", static_cast<std::int64_t>(*component));
    return reference;
}

// Walks from one node to another step by step, with ".." for the parent and "." for staying. Going
// above the root or naming an absent child empties `at`, which ends the loop; of children with
// equal names the first is taken.
std::optional<std::size_t> NodeOutline::Follow(std::size_t from, const std::vector<std::string>& steps) const
{
    std::optional<std::size_t> at = from;
    for (auto step = steps.begin(); at && step != steps.end(); ++step) {
        const NodeEntry& node = m_Nodes[*at];
        if (*step == "..") {
            at = node.Parent;
        } else if (*step != ".") {
            const auto child = std::ranges::find(node.Children, *step, [this](auto i) { return m_Nodes[i].Name; });
            at = child == node.Children.end() ? std::nullopt : std::optional(*child);
        }
    }
    return at;
}

/// Tries the nearest starting points first: the node, its descendants level by level, then the same from its parent.
std::optional<std::size_t> NodeOutline::Search(std::size_t from, const std::vector<std::string>& steps) const
{
    // A path that begins with a dot is meant from this node exactly, so it is not searched for
    // elsewhere. No steps at all means the node itself.
    if (steps.empty() || steps[0].starts_with('.')) {
        return Follow(from, steps);
    }
    for (std::optional<std::size_t> top = from; top; top = m_Nodes[*top].Parent) {
        std::vector<std::size_t> starts = {*top};
        // `starts` grows while it is walked, which makes it the queue of a breadth-first search
        // and rules out iterators here.
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (const std::optional<std::size_t> found = Follow(starts[i], steps)) {
                return found;
            }
            std::ranges::copy(m_Nodes[starts[i]].Children, std::back_inserter(starts));
        }
    }
    // `Follow` compares only the names of children, so the root's own name is matched here, as a
    // last resort: with a root "Menu", "Menu/Title" becomes "Title" from the root.
    return steps[0] == m_Nodes[0].Name ? Follow(0, {steps.begin() + 1, steps.end()}) : std::nullopt;
}

} // namespace baker
