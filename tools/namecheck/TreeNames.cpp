/*
 * Collects the type names inside baked behaviour trees by following their stored data along the
 * registry's field descriptions. FindTreeTypes picks the tree assets and starts a walk at the root
 * of each. Object records a name and hands its fields on to Value, which comes back to Object for
 * each owned object. The uses therefore stand in the order of the walk, a parent before its
 * children.
 */
#include "namecheck/TreeNames.h"

#include "base/text/Format.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace namecheck {

using engine::Data;
using engine::ValueKind;
using engine::ValueType;

namespace {

// Matched against the whole type name of an asset, so a derived type with another name is not
// walked.
constexpr std::string_view kTreeType = "BehaviourTree";

/// Walks stored values by the types of the fields that hold them, as the data reader reads them.
class TypeWalk
{
public:
    TypeWalk(std::vector<NameUse>& uses, std::string where) : m_Uses(uses), m_Where(std::move(where)) {}

    // Recording comes first and does not depend on the lookup, so the root and each nested object
    // become uses even where the registry knows no such type.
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
        // Fields are found by name in a map; data of another kind offers nothing to match and ends
        // this branch.
        if (fields.GetKind() != Data::Kind::Map) {
            return;
        }
        for (const engine::TypeInfo::Bound<engine::FieldInfo>& field : type.AllFields()) {
            if (const Data* value = fields.Find(field.Info->Name)) {
                Value(*field.Info->Type, *value);
            }
        }
    }

    void Value(const ValueType& type, const Data& data)
    {
        switch (type.Kind) {
        case ValueKind::Owner:
            // An owned object is [type name, fields]; a shared asset is its path, which the baker resolved.
            if (data.GetKind() == Data::Kind::List && data.AsList().size() == 2 &&
                data.AsList()[0].GetKind() == Data::Kind::Text) {
                Object(data.AsList()[0].AsText(), data.AsList()[1]);
            }
            break;
        case ValueKind::List:
        case ValueKind::Optional:
            if (data.GetKind() == Data::Kind::List) {
                for (const Data& element : data.AsList()) {
                    Value(*type.Element, element);
                }
            } else if (type.Kind == ValueKind::Optional) {
                // A bare value stands for the optional's element and is walked with the element's
                // type.
                Value(*type.Element, data);
            }
            break;
        case ValueKind::Map:
            if (data.GetKind() == Data::Kind::List) {
                // [["a", X], ["b", Y]] walks X and Y. An entry that is no pair is skipped without
                // ending the loop.
                for (const Data& pair : data.AsList()) {
                    if (pair.GetKind() == Data::Kind::List && pair.AsList().size() == 2) {
                        Value(*type.Element, pair.AsList()[1]);
                    }
                }
            }
            break;
        case ValueKind::Record:
            // No type name is stored with a record, so the field's Id gives its type and no use is
            // added. Without an Id or a registered type its content stays unwalked.
            if (const engine::TypeInfo* record = type.Id ? engine::TypeRegistry::Find(*type.Id) : nullptr) {
                Fields(*record, data);
            }
            break;
        default:
            break;
        }
    }

    std::vector<NameUse>& m_Uses;
    std::string m_Where;
};

} // namespace

std::vector<NameUse> FindTreeTypes(const std::vector<BakedAsset>& assets)
{
    std::vector<NameUse> uses;
    for (const BakedAsset& asset : assets) {
        if (asset.Type == kTreeType) {
            // The walk lives for this statement only; what it found stays, since it writes
            // straight into `uses`.
            TypeWalk(uses, base::Concat(asset.Path, " (", asset.Bundle, ")")).Object(asset.Type, asset.Fields);
        }
    }
    return uses;
}

} // namespace namecheck
