/*
 * Copies objects field by field, guided by the type descriptions of the registry. CopyFields finds
 * the class, CopyRecord walks its fields, and CopyValue chooses by kind, going back to CopyRecord
 * for nested records. CopyPointer closes the circle by calling CopyObject for owned objects. The
 * map of pairs is shared by the whole run and decides where copied pointers lead.
 */
#include "engine/reflect/Cloner.h"

#include "engine/assets/Asset.h"
#include "engine/reflect/Data.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueAccess.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <cstring>

namespace engine {

namespace {

/// Whether the object has a life of its own, so that holding it is no reason to copy it.
bool IsShared(const Object& object)
{
    return dynamic_cast<const Asset*>(&object) != nullptr || dynamic_cast<const Node*>(&object) != nullptr ||
           dynamic_cast<const Component*>(&object) != nullptr;
}

} // namespace

// Call this before copying fields that point to the original, because CopyPointer redirects only
// to pairs recorded by then. The map holds bare pointers and keeps neither object alive.
void Cloner::Pair(const Object& original, Object& copy)
{
    m_Copies[&original] = &copy;
}

void Cloner::CopyFields(const Object& original, Object& copy)
{
    // The cast to void gives the start of the whole object, which is the address that fits the
    // type found by typeid. The copy must be of the same class, as it is written by the original's
    // description.
    CopyRecord(TypeRegistry::Get(typeid(original)), dynamic_cast<const void*>(&original), dynamic_cast<void*>(&copy));
}

Ptr<Object> Cloner::CopyObject(const Object& original)
{
    const TypeInfo& type = TypeRegistry::Get(typeid(original));
    if (type.CreateObject == nullptr) {
        throw DataError("cannot copy a " + type.Name + ": it has no default constructor");
    }
    Ptr<Object> copy = type.CreateObject();
    // Paired before the fields are copied, so that an owned part pointing back here finds the
    // copy, and a circle of owners ends instead of recursing forever.
    Pair(original, *copy);
    CopyFields(original, *copy);
    if (auto* asset = dynamic_cast<Asset*>(copy.Get())) {
        asset->Name = static_cast<const Asset&>(original).Name;
        // Runs last, so that it sees the fields and the name in place.
        asset->OnLoaded();
    }
    return copy;
}

void Cloner::CopyRecord(const TypeInfo& type, const void* from, void* to)
{
    if (const TypeInfo* base = type.Base()) {
        // ToBase moves each pointer to its base part; the const_cast only suits its signature, as
        // the source is just read.
        CopyRecord(*base, type.ToBase(const_cast<void*>(from)), type.ToBase(to));
    }
    for (const FieldInfo& field : type.Fields) {
        field.View(
            from, [&](void* source) { field.Edit(to, [&](void* target) { CopyValue(*field.Type, source, target); }); });
    }
}

void Cloner::CopyValue(const ValueType& type, const void* from, void* to)
{
    switch (type.Kind) {
    case ValueKind::Bool:
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::Float:
    case ValueKind::Enum:
        std::memcpy(to, from, type.Size);
        break;
    case ValueKind::Text:
        *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
        break;
    case ValueKind::Any:
        *static_cast<Data*>(to) = *static_cast<const Data*>(from);
        break;
    case ValueKind::Record:
        // Records that are not plain go field by field, so that texts and pointers inside them
        // follow their own rules.
        if (const TypeInfo& record = TypeRegistry::Get(*type.Id); record.IsPlain) {
            std::memcpy(to, from, type.Size);
        } else {
            CopyRecord(record, from, to);
        }
        break;
    case ValueKind::List:
    case ValueKind::Optional:
        CopyElements(type, from, to);
        break;
    case ValueKind::Map:
        // Emptied first, so that entries the target held before do not survive.
        type.Reset(to, 0);
        value::ForEachEntry(type, from, [&](const void* key, const void* entry) {
            CopyValue(*type.Element, entry, type.Insert(to, key));
        });
        break;
    case ValueKind::Owner:
    case ValueKind::Reference:
        CopyPointer(type, from, to);
        break;
    }
}

// An optional passes through here as a list of at most one element.
void Cloner::CopyElements(const ValueType& type, const void* from, void* to)
{
    const std::size_t count = type.Count(from);
    type.Reset(to, count);
    // Three plain floats are copied as one block of 12 bytes. An empty list has no element 0 to
    // start from, hence the check of the count.
    if (count > 0 && value::IsPlain(*type.Element)) {
        std::memcpy(type.Elements(to), value::ElementAt(type, from, 0), count * type.Element->Size);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        CopyValue(*type.Element, value::ElementAt(type, from, i), value::ElementAt(type, to, i));
    }
}

void Cloner::CopyPointer(const ValueType& type, const void* from, void* to)
{
    Object* original = type.GetObject(from);
    // Looked up before the other cases, so that a paired node is redirected although it counts as
    // shared, and a second owner of one object gets the same copy.
    if (const auto copied = m_Copies.find(original); copied != m_Copies.end()) {
        type.SetObject(to, copied->second);
    } else if (original == nullptr || type.Kind == ValueKind::Reference || IsShared(*original)) {
        type.SetObject(to, original);
    } else {
        type.SetObject(to, CopyObject(*original).Get());
    }
}

} // namespace engine
