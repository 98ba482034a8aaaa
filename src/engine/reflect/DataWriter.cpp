/*
 * Turns live objects and values into `Data` by walking their reflected descriptions. `WriteFields`
 * looks up an object's registered type and visits its fields; each value goes through
 * `WriteValue`, which switches on the kind and recurses for records, lists, maps, optionals and
 * owned objects. A class or record that was never registered ends the write with the `DataError`
 * that `TypeRegistry::Get` throws.
 */
#include "engine/reflect/DataWriter.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueAccess.h"

namespace engine {

namespace {

Data WriteRecord(const TypeInfo& type, const void* instance)
{
    Data fields = Data::Map();
    // `AllFields` has already moved `field.Instance` to the base that declares the field, so its
    // offset applies directly.
    for (const auto& field : type.AllFields(const_cast<void*>(instance))) {
        field.Info->View(field.Instance,
                         [&](void* value) { fields.Set(field.Info->Name, WriteValue(*field.Info->Type, value)); });
    }
    return fields;
}

Data WriteList(const ValueType& type, const void* list)
{
    const std::size_t count = type.Count(list);
    // Three plain elements of size 12 become one block of 36 bytes. An empty list has no first
    // element to point at, so it is written as an empty `Data::List` instead.
    if (count > 0 && value::IsPlain(*type.Element)) {
        const auto* bytes = static_cast<const std::uint8_t*>(value::ElementAt(type, list, 0));
        return Data::Bytes(bytes, bytes + count * type.Element->Size);
    }
    Data::List elements;
    for (std::size_t i = 0; i < count; ++i) {
        elements.push_back(WriteValue(*type.Element, value::ElementAt(type, list, i)));
    }
    return elements;
}

Data WriteMap(const ValueType& type, const void* map)
{
    Data::List entries;
    value::ForEachEntry(type, map, [&](const void* key, const void* entry) {
        entries.emplace_back(Data::List{WriteValue(*type.Key, key), WriteValue(*type.Element, entry)});
    });
    return entries;
}

Data WriteOwned(const Object* object)
{
    if (object == nullptr) {
        return {};
    }
    // The name comes from the dynamic type, so a derived object held through a base pointer is
    // stored as what it really is.
    return Data::List{TypeRegistry::Get(typeid(*object)).Name, WriteFields(*object)};
}

} // namespace

Data WriteValue(const ValueType& type, const void* value)
{
    switch (type.Kind) {
    case ValueKind::Bool:
        return *static_cast<const bool*>(value);
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::Enum:
        return value::LoadInteger(type, value);
    case ValueKind::Float:
        return type.Size == sizeof(float) ? double{*static_cast<const float*>(value)}
                                          : *static_cast<const double*>(value);
    case ValueKind::Text:
        return *static_cast<const std::string*>(value);
    case ValueKind::Any:
        return *static_cast<const Data*>(value);
    case ValueKind::Record:
        return WriteRecord(TypeRegistry::Get(*type.Id), value);
    case ValueKind::List:
        return WriteList(type, value);
    case ValueKind::Optional:
        return type.Count(value) == 0 ? Data() : WriteValue(*type.Element, value::ElementAt(type, value, 0));
    case ValueKind::Map:
        return WriteMap(type, value);
    case ValueKind::Owner:
        return WriteOwned(type.GetObject(value));
    case ValueKind::Reference:
        break;
    }
    return {};
}

Data WriteFields(const Object& object)
{
    // `typeid` names the most derived class, and the cast to `const void*` gives the address where
    // that same complete object starts. The two must match, because field offsets and `ToBase`
    // count from there.
    return WriteRecord(TypeRegistry::Get(typeid(object)), dynamic_cast<const void*>(&object));
}

} // namespace engine
