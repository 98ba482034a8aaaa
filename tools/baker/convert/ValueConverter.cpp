/*
 * Turns a YAML value into the stored form of a given field type, by recursion over that type.
 * Convert tries the short maths forms, then goes by the kind; records, lists, maps and owned
 * objects come back to it for their parts. A record gathers its named and unnamed fields in one
 * map, on which the checks then run. Pointers end as an asset path, a node reference or an owned
 * object with its class name.
 */
#include "baker/convert/ValueConverter.h"

#include "baker/BakeContext.h"
#include "baker/Catalog.h"
#include "baker/convert/Checks.h"
#include "baker/convert/FreeForm.h"
#include "baker/convert/Shorthands.h"
#include "base/bytes/Bytes.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueAccess.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace baker {

namespace {

// The test for equality lets a class that is not registered still count as itself; with any other
// base, an unregistered id gives false.
bool Derives(const std::type_info& id, const std::type_info& base)
{
    const TypeInfo* type = TypeRegistry::Find(id);
    return id == base || (type != nullptr && type->IsA(base));
}

// An unknown name gives false instead of an error, so that the caller can go on to read the word
// as something else.
bool NamesSubclass(const std::string& name, const std::type_info& base)
{
    const TypeInfo* type = TypeRegistry::Find(name);
    return type != nullptr && type->IsA(base);
}

// The source is used just to give the error its place.
const TypeInfo& Registered(const std::type_info& id, const Source& user)
{
    const TypeInfo* type = TypeRegistry::Find(id);
    if (type == nullptr) {
        user.Fail("the type " + TypeRegistry::NameOf(id) + " is not registered");
    }
    return *type;
}

[[noreturn]] void FailUnknownField(const TypeInfo& type, const Source::Entry& entry)
{
    std::vector<std::string_view> names;
    for (const auto& field : type.AllFields()) {
        names.push_back(field.Info->Name);
    }
    entry.Value.Fail(type.Name + " has no field '" + entry.Key + "'; it has " +
                     (names.empty() ? "none" : Join(", ", names)));
}

// A number is taken as it stands, whether or not a member has that value; the range check in
// ConvertInteger is what limits it. Names match without regard to case.
std::int64_t ReadEnumMember(const ValueType& type, const Source& name)
{
    if (const auto number = TryParse<std::int64_t>(name.Text())) {
        return *number;
    }
    std::vector<std::string_view> names;
    for (const EnumTable::Entry& member : value::EnumMembers(type)) {
        if (EqualsIgnoreCase(member.Name, name.Text())) {
            return member.Value;
        }
        names.push_back(member.Name);
    }
    name.Fail(names.empty() ? TypeRegistry::NameOf(*type.Id) + " has no names; give it ENUM_NAMES"
                            : "'" + name.Text() + "' is not one of " + Join(", ", names));
}

Data ConvertInteger(const ValueType& type, const Source& value)
{
    std::int64_t number = 0;
    if (type.Kind == ValueKind::Enum) {
        // Several names are combined as flags: members with the values 1 and 4 give 5.
        for (const Source& name : value.OneOrMany()) {
            number |= ReadEnumMember(type, name);
        }
    } else {
        number = value.Integer();
    }
    // The sign is tested apart from the width, so that a negative number for an unsigned field is
    // refused whatever Fits makes of it.
    if (!value::Fits(type, number) || (type.Kind == ValueKind::Unsigned && number < 0)) {
        value.Fail("the value " + std::to_string(number) + " is out of range");
    }
    return number;
}

} // namespace

// An unknown name and a class of another family give the same error. A class without CreateObject
// counts as abstract.
const TypeInfo& ConcreteType(const std::string& name, const std::type_info& wanted, const Source& user)
{
    const TypeInfo* type = TypeRegistry::Find(name);
    if (type == nullptr || !type->IsA(wanted)) {
        user.Fail("unknown " + TypeRegistry::NameOf(wanted) + " type '" + name + "'");
    }
    if (type->CreateObject == nullptr) {
        user.Fail(name + " is abstract; name one of its subclasses");
    }
    return *type;
}

ValueConverter::ValueConverter(BakeContext& context, NodeFinder findNode)
    : m_Context(context), m_FindNode(std::move(findNode))
{}

Data ValueConverter::Convert(const ValueType& type, const Source& value)
{
    // This goes before the switch, because a maths type would otherwise be read by its plain kind.
    // A map gives none here, so a vector with named fields still goes on below.
    if (std::optional<Data> data = ConvertShorthand(type, value)) {
        return std::move(*data);
    }
    switch (type.Kind) {
    case ValueKind::Bool:
        return value.Bool();
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::Enum:
        return ConvertInteger(type, value);
    case ValueKind::Float:
        return value.Double();
    case ValueKind::Text:
        return m_Context.TextOrFile(value);
    case ValueKind::Any:
        return ToFreeData(value);
    case ValueKind::Record:
        return ConvertFields(Registered(*type.Id, value), value);
    case ValueKind::List:
        return ConvertList(type, value);
    case ValueKind::Optional:
        // Optional adds no layer of its own: a value that is present has the same stored form as
        // the bare element.
        return value.IsNull() ? Data() : Convert(*type.Element, value);
    case ValueKind::Map:
        return ConvertMap(type, value);
    case ValueKind::Owner:
    case ValueKind::Reference:
        break;
    }
    return ConvertPointer(type, value);
}

// Null sets no field but still reaches the checks, as a record may be incomplete without its
// fields.
Data ValueConverter::ConvertFields(const TypeInfo& type, const Source& value)
{
    Data fields = Data::Map();
    if (value.IsMap()) {
        for (const Source::Entry& entry : value.Entries()) {
            // This key holds a value without a field name that a merge has put beside named ones.
            // The entries are taken in order, and the merge moves this one to the end when it
            // overrides an earlier one.
            if (entry.Key == Source::kBareKey) {
                SetUnnamedFields(fields, type, entry.Value);
            } else if (const auto field = type.FindField(entry.Key)) {
                SetField(fields, *field.Info, entry.Value);
            } else {
                FailUnknownField(type, entry);
            }
        }
    } else if (!value.IsNull()) {
        SetUnnamedFields(fields, type, value);
    }
    RunChecks(type, fields, value);
    return fields;
}

void ValueConverter::SetField(Data& fields, const FieldInfo& field, const Source& value)
{
    // Null leaves the field out of the map. In a positional list it thus skips a place: [null, 5]
    // sets just the second field.
    if (!value.IsNull()) {
        fields.Set(field.Name, Convert(*field.Type, value));
    }
}

void ValueConverter::SetUnnamedFields(Data& fields, const TypeInfo& type, const Source& value)
{
    // A subclass's own fields come first here, since they are what it is about.
    std::vector<const FieldInfo*> order;
    // The walk goes from the class up to its bases: a class with field c over a base with a and b
    // gives the order c, a, b.
    for (const TypeInfo* each = &type; each != nullptr; each = each->Base()) {
        std::ranges::transform(each->Fields, std::back_inserter(order), [](const FieldInfo& field) { return &field; });
    }
    // A list is dealt out over the fields unless the first one takes it whole. Given [1, 2], a
    // record that starts with two floats gets one number in each, while one that starts with a
    // list gets both there. The size test guards a class without fields.
    const bool positional = value.IsList() && !(order.size() > 0 && TakesWholeList(*order[0]->Type, value));
    const Source::List values = positional ? value.Items() : Source::List(1, value);
    if (values.size() > order.size()) {
        value.Fail(type.Name + " has only " + std::to_string(order.size()) + " fields");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        SetField(fields, *order[i], values[i]);
    }
}

Data ValueConverter::ConvertList(const ValueType& type, const Source& value)
{
    // A list of bytes may also be given as a map with `file`; the content then becomes the bytes,
    // without a conversion for each element.
    if (type.Element == &kValueType<std::uint8_t> && value.Has("file")) {
        return ToBytes(m_Context.TextOrFile(value));
    }
    Data::List elements;
    for (const Source& item : value.OneOrMany()) {
        elements.push_back(Convert(*type.Element, item));
    }
    // A FixedCount of 0 sets no limit. Too few elements pass: for a count of 4, three are accepted
    // and five fail.
    if (type.FixedCount != 0 && elements.size() > type.FixedCount) {
        value.Fail("expected at most " + std::to_string(type.FixedCount) + " elements");
    }
    return elements;
}

Data ValueConverter::ConvertMap(const ValueType& type, const Source& value)
{
    Data::List entries;
    // A map is stored as a list of pairs, so {a: 1} becomes [[a, 1]]. The key is wrapped as a
    // source with its member's place, so that it can go through Convert and report errors there.
    for (const auto& [key, member] : value.Entries()) {
        entries.emplace_back(
            Data::List{Convert(*type.Key, Source(member.Where(), key)), Convert(*type.Element, member)});
    }
    return entries;
}

Data ValueConverter::ConvertPointer(const ValueType& type, const Source& value)
{
    const std::type_info& wanted = *type.Id;
    if (value.IsNull() || value.Is("none")) {
        return {};
    }
    // A scalar names an asset. Other values for an asset fall through to be built in place as
    // owned objects, except for node trees, which go to Refer in whatever form they are written.
    if (Derives(wanted, typeid(Asset)) && (value.IsScalar() || Derives(wanted, typeid(NodeTreeAsset)))) {
        return m_Context.Refer(value, wanted).Path;
    }
    // Nodes and components are stored as references even where the field is an owner.
    if (type.Kind == ValueKind::Reference || wanted == typeid(Node) || Derives(wanted, typeid(Component))) {
        return ConvertNodeReference(wanted, value);
    }
    return ConvertOwned(wanted, value);
}

Data ValueConverter::ConvertNodeReference(const std::type_info& wanted, const Source& path)
{
    // This is tested before the finder, so a prefab can be named both inside and outside a
    // template.
    if (path.Text().ends_with(".prefab")) {
        return m_Context.Refer(path, typeid(Template)).Path;
    }
    // The finder is optional, and calling an empty std::function would throw an exception without
    // a source line.
    if (!m_FindNode) {
        path.Fail("outside a template, a node can only be the root of one: 'Name.prefab'");
    }
    return m_FindNode(path, wanted);
}

Data ValueConverter::ConvertOwned(const std::type_info& wanted, const Source& value)
{
    const TypeInfo* declared = TypeRegistry::Find(wanted);
    const bool isAbstract = declared == nullptr || declared->CreateObject == nullptr;
    // A field of the declared class wins over a class of the same name. If the declared class
    // cannot be created, any other word counts as a class name, so that a misspelt one gets the
    // error of ConcreteType.
    const auto isTypeName = [&](const std::string& word) {
        return (declared == nullptr || !declared->FindField(word)) && (isAbstract || NamesSubclass(word, wanted));
    };
    std::string name = TypeRegistry::NameOf(wanted);
    Source fields = value;
    // The class can be named in three ways: {type: A, x: 1}, {A: {x: 1}} or plain A. If none fits,
    // the declared class is used and the whole value describes its fields.
    if (value.Has("type") && isTypeName(value["type"].Text())) {
        name = value["type"].Text();
        fields = value.Without("type");
    } else if (value.IsMap() && value.Entries().size() == 1 && isTypeName(value.Entries()[0].Key)) {
        name = value.Entries()[0].Key;
        fields = value.Entries()[0].Value;
    } else if (value.IsScalar() && isTypeName(value.Text())) {
        name = value.Text();
        // Just the place is kept, so the object is made with no fields set.
        fields = Source(value.Where());
    }
    return Data::List{name, ConvertFields(ConcreteType(name, wanted, value), fields)};
}

} // namespace baker
