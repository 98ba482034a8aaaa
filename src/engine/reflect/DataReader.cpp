/*
 * Fills objects from Data trees, guided by the registered types. ReadFields matches stored names
 * to fields, and ReadValue chooses by the field's kind, handing lists, maps and pointers to their
 * own functions, which come back to ReadValue or ReadFields for what is nested. The shape of the
 * data is checked on the way and a mismatch throws DataError, which leaves what was read before it
 * in place.
 */
#include "engine/reflect/DataReader.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueAccess.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <cstring>

namespace engine {

namespace {

const Data::List& AsPair(const Data& data)
{
    if (data.AsList().size() != 2) {
        throw DataError("expected a pair");
    }
    return data.AsList();
}

void ReadInteger(const ValueType& type, void* value, const Data& data)
{
    // Checked before storing, which could otherwise cut the number down: 300 does not fit an
    // unsigned field of one byte.
    if (!value::Fits(type, data.AsInteger())) {
        throw DataError("the number " + std::to_string(data.AsInteger()) + " is out of range");
    }
    value::StoreInteger(type, value, data.AsInteger());
}

void Resize(const ValueType& type, void* list, std::size_t count)
{
    // A FixedCount of 0 means that the list can grow. An array of 4 takes 3 stored elements, but 5
    // throw.
    if (type.FixedCount != 0 && count > type.FixedCount) {
        throw DataError("too many elements for an array");
    }
    type.Reset(list, count);
}

void ReadPlainList(const ValueType& type, void* list, const Data::Bytes& bytes)
{
    // The bytes are the elements' memory as it stands, so they must divide evenly: for floats, 12
    // bytes make 3 elements, while 10 throw.
    if (!value::IsPlain(*type.Element) || bytes.size() % type.Element->Size != 0) {
        throw DataError("the bytes do not fit the list");
    }
    Resize(type, list, bytes.size() / type.Element->Size);
    // An empty list may have no storage, and memcpy must not be given a null pointer even for zero
    // bytes.
    if (!bytes.empty()) {
        std::memcpy(type.Elements(list), bytes.data(), bytes.size());
    }
}

} // namespace

Ptr<Object> CreateStoredObject(const std::string& typeName, const std::type_info& wanted)
{
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr) {
        throw DataError("unknown type " + typeName);
    }
    // The type name comes from the data, so it is checked against the pointer that will hold the
    // object. Nodes and components are refused even where they would fit.
    if (type->CreateObject == nullptr || !type->IsA(wanted) || type->IsA<Node>() || type->IsA<Component>()) {
        throw DataError("cannot make a " + typeName + " for a " + TypeRegistry::NameOf(wanted));
    }
    return type->CreateObject();
}

void DataReader::ReadFields(Object& object, const Data& fields)
{
    // The cast to void gives the start of the whole object, which belongs with the type that
    // typeid finds.
    ReadFields(TypeRegistry::Get(typeid(object)), dynamic_cast<void*>(&object), fields);
}

void DataReader::ReadFields(const TypeInfo& type, void* instance, const Data& fields)
{
    // Goes by the stored members, not by the fields of the type: a field that the data leaves out
    // keeps its value, and a name that the type does not know is skipped.
    for (const auto& [name, data] : fields.AsMap()) {
        // The field comes with an instance of its own, and that is the one to edit, not the one
        // passed in.
        if (const auto field = type.FindField(name, instance)) {
            field.Info->Edit(field.Instance, [&](void* value) { ReadValue(*field.Info->Type, value, data); });
        }
    }
}

void DataReader::ReadValue(const ValueType& type, void* value, const Data& data)
{
    switch (type.Kind) {
    case ValueKind::Bool:
        *static_cast<bool*>(value) = data.AsBool();
        break;
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::Enum:
        ReadInteger(type, value, data);
        break;
    case ValueKind::Float:
        if (type.Size == sizeof(float)) {
            *static_cast<float*>(value) = static_cast<float>(data.AsFloat());
        } else {
            *static_cast<double*>(value) = data.AsFloat();
        }
        break;
    case ValueKind::Text:
        *static_cast<std::string*>(value) = data.AsText();
        break;
    case ValueKind::Any:
        *static_cast<Data*>(value) = data;
        break;
    case ValueKind::Record:
        ReadFields(TypeRegistry::Get(*type.Id), value, data);
        break;
    case ValueKind::List:
        ReadList(type, value, data);
        break;
    case ValueKind::Optional:
        // Null empties the optional; anything else makes room for one element, which has to exist
        // before it can be read into.
        type.Reset(value, data.IsNull() ? 0 : 1);
        if (!data.IsNull()) {
            ReadValue(*type.Element, type.Elements(value), data);
        }
        break;
    case ValueKind::Map:
        ReadMap(type, value, data);
        break;
    case ValueKind::Owner:
    case ValueKind::Reference:
        ReadPointer(type, value, data);
        break;
    }
}

// Knows no assets, so a pointer stored as a path becomes null here instead of throwing.
Object* DataReader::FindAsset(const std::string& /*path*/, const std::type_info& /*wanted*/)
{
    return nullptr;
}

Object* DataReader::FindInner(const Data& /*reference*/)
{
    return nullptr;
}

void DataReader::Finish(Object& /*object*/) {}

void DataReader::ReadList(const ValueType& type, void* list, const Data& data)
{
    // A list has two stored forms: packed bytes for plain elements, or one value for each element.
    if (data.GetKind() == Data::Kind::Bytes) {
        ReadPlainList(type, list, data.AsBytes());
        return;
    }
    const Data::List& elements = data.AsList();
    Resize(type, list, elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ReadValue(*type.Element, value::ElementAt(type, list, i), elements[i]);
    }
}

// A map is stored as a list of pairs rather than as a Data map, whose keys can only be texts: with
// number keys it looks like [[7, "a"], [9, "b"]].
void DataReader::ReadMap(const ValueType& type, void* map, const Data& data)
{
    type.Reset(map, 0);
    for (const Data& entry : data.AsList()) {
        const Data::List& pair = AsPair(entry);
        std::string text;
        // Room for a key that is not a text, aligned for the widest integer. ReadValue stores the
        // key in its own type, so Insert finds it in the layout it expects.
        alignas(std::int64_t) std::byte number[sizeof(std::int64_t)] = {};
        void* key = type.Key->Kind == ValueKind::Text ? static_cast<void*>(&text) : number;
        ReadValue(*type.Key, key, pair[0]);
        ReadValue(*type.Element, type.Insert(map, key), pair[1]);
    }
}

void DataReader::ReadPointer(const ValueType& type, void* pointer, const Data& data)
{
    // The shape of the data tells what is meant: null for no object, a text for an asset's path, a
    // list for an owned object written in place, and anything else for a reference that FindInner
    // resolves.
    if (data.IsNull()) {
        type.SetObject(pointer, nullptr);
    } else if (data.GetKind() == Data::Kind::Text) {
        type.SetObject(pointer, FindAsset(data.AsText(), *type.Id));
    } else if (data.GetKind() == Data::Kind::List) {
        // The temporary Ptr keeps the new object alive until SetObject returns.
        type.SetObject(pointer, ReadOwned(type, data).Get());
    } else {
        type.SetObject(pointer, FindInner(data));
    }
}

Ptr<Object> DataReader::ReadOwned(const ValueType& type, const Data& data)
{
    // The pair is the type's name and the map of its fields.
    const Data::List& pair = AsPair(data);
    Ptr<Object> object = CreateStoredObject(pair[0].AsText(), *type.Id);
    ReadFields(*object, pair[1]);
    // Called once the fields are read, including the objects owned through them, so inner objects
    // are finished before outer ones.
    Finish(*object);
    return object;
}

} // namespace engine
