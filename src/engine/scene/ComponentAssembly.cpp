/*
 * Walks the requested types in order, reusing a matching component already on the node or else
 * creating and attaching one.
 */
#include "engine/scene/ComponentAssembly.h"

#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

Ptr<Component> FindSpare(const Node& node, const TypeInfo& type, const std::vector<Ptr<Component>>& taken)
{
    for (const Ptr<Component>& present : node.Components()) {
        const Component& component = *present;
        // The class must match exactly, so a derived component doesn't stand in for its base.
        // Skipping those taken means that a type listed twice yields two separate components.
        if (typeid(component) == *type.Id && std::ranges::find(taken, present) == taken.end()) {
            return present;
        }
    }
    return nullptr;
}

} // namespace

std::vector<Ptr<Component>> AssembleComponents(Node& node, const std::vector<const TypeInfo*>& types)
{
    std::vector<Ptr<Component>> components;
    for (const TypeInfo* const type : types) {
        if (!type->CreateObject || !type->IsA<Component>()) {
            throw DataError("cannot make a component of the type " + type->Name);
        }
        Ptr<Component> component = FindSpare(node, *type, components);
        if (!component) {
            component = type->CreateObject().As<Component>();
            // Attached at once, so that anything this brings along is on the node when FindSpare
            // looks for the later types.
            node.Attach(component);
        }
        components.push_back(std::move(component));
    }
    return components;
}

} // namespace engine
