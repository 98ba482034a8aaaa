/*
 * Collects the nodes and shared fields that can be reached from a root by recursing over reflected
 * field tables. A node or record goes through its fields, and each value leads by its kind to a
 * nested record, to elements or to an owned object. Parts are appended as they are met, so a node
 * comes before the nodes inside it.
 */
#include "engine/trees/TreeWalk.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trees/Shared.h"
#include "engine/trees/TreeNode.h"

namespace engine {
namespace {

void WalkValue(const ValueType& type, void* value, TreeParts& parts);

void WalkFields(const TypeInfo& type, void* instance, TreeParts& parts)
{
    for (const auto& [field, owner] : type.AllFields(instance)) {
        // Fields that have a property are passed over; the rest are read in place at their offset.
        if (!field->Property) {
            WalkValue(*field->Type, static_cast<std::byte*>(owner) + field->Offset, parts);
        }
    }
}

void WalkNode(TreeNode& node, TreeParts& parts)
{
    parts.Nodes.push_back(&node);
    // typeid gives the node's most derived type, and dynamic_cast to void* gives the start of that
    // same object, so table and address match even when TreeNode is not at its start.
    WalkFields(TypeRegistry::Get(typeid(node)), dynamic_cast<void*>(&node), parts);
}

void WalkRecord(const TypeInfo& type, void* record, TreeParts& parts)
{
    // Only a direct base of SharedField counts. ToBase is needed because the base may lie at
    // another address than the record.
    if (type.BaseId && *type.BaseId == typeid(SharedField)) {
        parts.Fields.push_back(static_cast<SharedField*>(type.ToBase(record)));
    }
    WalkFields(type, record, parts);
}

void WalkValue(const ValueType& type, void* value, TreeParts& parts)
{
    if (type.Kind == ValueKind::Record) {
        WalkRecord(TypeRegistry::Get(*type.Id), value, parts);
    } else if (type.Kind == ValueKind::List || type.Kind == ValueKind::Optional) {
        for (std::size_t i = 0; i < type.Count(value); ++i) {
            WalkValue(*type.Element, static_cast<std::byte*>(type.Elements(value)) + i * type.Element->Size, parts);
        }
    } else if (type.Kind == ValueKind::Owner) {
        // An empty owner, or an object that is not a TreeNode, gives null here and is skipped.
        if (auto* node = dynamic_cast<TreeNode*>(type.GetObject(value))) {
            WalkNode(*node, parts);
        }
    }
}

} // namespace

TreeParts WalkTree(TreeNode& root)
{
    TreeParts parts;
    WalkNode(root, parts);
    return parts;
}

} // namespace engine
