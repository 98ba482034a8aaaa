/*
 * Collects type names by walking baked data side by side with the registry's description of its
 * fields. A walk starts at the components of a node tree, or else at the asset's own type, and
 * then Object, Fields and Value call one another down through the owned objects. Each name goes
 * into one shared vector with the asset as its place. Data whose shape does not fit its field is
 * passed over without a fault.
 */
#include "namecheck/StoredTypes.h"

#include "base/text/Format.h"
#include "engine/assets/NodeTreeAsset.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace namecheck {

using engine::Data;
using engine::ValueKind;
using engine::ValueType;

namespace {

// An unregistered type counts as no node tree, so it goes through Object, which still records its
// name.
bool IsNodeTree(const std::string& typeName)
{
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    return type && type->IsA<engine::NodeTreeAsset>();
}

/// Walks stored values by the types of the fields that hold them, as the data reader reads them.
class TypeWalk
{
public:
    TypeWalk(std::vector<NameUse>& uses, std::string where) : m_Uses(uses), m_Where(std::move(where)) {}

    /// A tree of nodes is stored as {Nodes: [...]}, each node with its components as [type name, fields].
    void NodeTree(const Data& fields)
    {
        const Data* nodes = fields.GetKind() == Data::Kind::Map ? fields.Find("Nodes") : nullptr;
        // Without a list of nodes the loop runs over an empty one. As one branch is a temporary,
        // the conditional yields a value of its own, which the range-for keeps alive until the
        // loop ends.
        for (const Data& node : nodes && nodes->GetKind() == Data::Kind::List ? nodes->AsList() : Data::List()) {
            const Data* components = node.GetKind() == Data::Kind::Map ? node.Find("Components") : nullptr;
            for (const Data& component :
                 components && components->GetKind() == Data::Kind::List ? components->AsList() : Data::List()) {
                Owned(component);
            }
        }
    }

    // The name is recorded before the registry is asked, so an unregistered type still becomes a
    // use that can be reported. Nothing describes its fields then, so the objects below it are not
    // reached.
    void Object(const std::string& typeName, const Data& fields)
    {
        m_Uses.push_back({NameKind::Type, typeName, m_Where});
        if (const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName)) {
            Fields(*type, fields);
        }
    }

private:
    void Fields(const engine::TypeInfo& type, const Data& fields)
    {
        if (fields.GetKind() != Data::Kind::Map) {
            return;
        }
        // The declared fields lead, not the stored keys: a field that the data leaves out is
        // skipped, and a key without a field is never looked at.
        for (const engine::TypeInfo::Bound<engine::FieldInfo>& field : type.AllFields()) {
            if (const Data* value = fields.Find(field.Info->Name)) {
                Value(*field.Info->Type, *value);
            }
        }
    }

    /// An owned object is [type name, fields]; a shared asset is its path, which the baker resolved.
    void Owned(const Data& data)
    {
        // ["Patrol", {Speed: 2}] records Patrol and goes on into its map; a path is a text and
        // falls through.
        if (data.GetKind() == Data::Kind::List && data.AsList().size() == 2 &&
            data.AsList()[0].GetKind() == Data::Kind::Text) {
            Object(data.AsList()[0].AsText(), data.AsList()[1]);
        }
    }

    void Value(const ValueType& type, const Data& data)
    {
        switch (type.Kind) {
        case ValueKind::Owner:
            Owned(data);
            break;
        case ValueKind::List:
        case ValueKind::Optional:
            if (data.GetKind() == Data::Kind::List) {
                for (const Data& element : data.AsList()) {
                    Value(*type.Element, element);
                }
            } else if (type.Kind == ValueKind::Optional) {
                // An optional that is not stored as a list is taken as the bare element, while a
                // list field ignores such data.
                Value(*type.Element, data);
            }
            break;
        case ValueKind::Map:
            // A map is stored as a list of [key, value] pairs. Only the values are walked, so an
            // object in a key would not be found.
            if (data.GetKind() == Data::Kind::List) {
                for (const Data& pair : data.AsList()) {
                    if (pair.GetKind() == Data::Kind::List && pair.AsList().size() == 2) {
                        Value(*type.Element, pair.AsList()[1]);
                    }
                }
            }
            break;
        case ValueKind::Record:
            // A record lies in its owner without a type name, so its fields are walked but the
            // record itself is no use. Its type comes from the field's Id, which may be unset.
            if (const engine::TypeInfo* record = type.Id ? engine::TypeRegistry::Find(*type.Id) : nullptr) {
                Fields(*record, data);
            }
            break;
        default:
            break;
        }
    }

    // Belongs to the caller and must outlive the walk.
    std::vector<NameUse>& m_Uses;
    std::string m_Where;
};

} // namespace

std::vector<NameUse> FindStoredTypes(const std::vector<BakedAsset>& assets)
{
    std::vector<NameUse> uses;
    for (const BakedAsset& asset : assets) {
        // Such an asset yields nothing, not even its own type.
        if (asset.Fields.GetKind() != Data::Kind::Map) {
            continue;
        }
        TypeWalk walk(uses, base::Concat(asset.Path, " (", asset.Bundle, ")"));
        if (IsNodeTree(asset.Type)) {
            walk.NodeTree(asset.Fields);
        } else {
            walk.Object(asset.Type, asset.Fields);
        }
    }
    return uses;
}

} // namespace namecheck
