/*
 * Builds the built-in types that expressions can use, with their members as lambdas over Value,
 * and hands them out as shared constants. The first call to an accessor builds the whole library;
 * later calls return the same pointers. Types are made first and members afterwards, because
 * members name other types as parameters and results. Lists and arrays share one storage class,
 * ValueList, and the dictionary has its own, so the type attached to a value tells a list from an
 * array.
 */
#include "devtools/reflection/CoreTypes.h"

#include "base/text/Strings.h"
#include "base/text/Utf.h"
#include "devtools/reflection/ExpressionError.h"
#include "devtools/reflection/ReflectionUtilities.h"
#include "devtools/reflection/Value.h"

#include <limits>

namespace Xpron {

namespace {

// The pointers refer to types that AddType returned by reference. They are kept while further
// types are added, so the library must hold its types at fixed addresses.
struct Core
{
    Xpron::Library Library{"Xpron.Core"};
    Type* Object = nullptr;
    Type* Boolean = nullptr;
    Type* Int32 = nullptr;
    Type* Int64 = nullptr;
    Type* Single = nullptr;
    Type* Double = nullptr;
    Type* String = nullptr;
    Type* TypeType = nullptr;
    Type* Array = nullptr;
    Type* IntList = nullptr;
    Type* IntArray = nullptr;
    Type* StringIntDictionary = nullptr;
};

Parameter Param(std::string name, const Type* type)
{
    return Parameter{.Name = std::move(name), .ParameterType = type};
}

// Gives the storage itself, not a copy, so a change made through it shows in the target. It serves
// lists and arrays alike.
base::Ptr<ValueList> ListOf(const Value& target)
{
    return target.ObjectAs<ValueList>();
}

// Valid indices run from 0 to the count less one: with three items, 3 and -1 both throw. The
// reference holds only until the list changes; get_Item returns a copy of the value.
const Value& ElementAt(const ValueList& list, std::int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.Items.size()) {
        throw ExpressionError(ErrorKind::OutOfRange,
                              "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    return list.Items[static_cast<size_t>(index)];
}

void AddStringMembers(Core& core)
{
    Type& text = *core.String;
    // Counts UTF-16 units, not bytes or characters: a character outside the Basic Multilingual
    // Plane counts as 2.
    text.AddProperty(
        "Length", core.Int32,
        [](const Value& target) { return static_cast<std::int32_t>(base::Utf16Length(target.As<std::string>())); },
        nullptr);
    text.AddMethod("ToUpper", {}, core.String,
                   [](const Value& target, std::vector<Value>&) { return base::ToUpper(target.As<std::string>()); });
    text.AddMethod("Contains", {Param("value", core.String)}, core.Boolean,
                   [](const Value& target, std::vector<Value>& arguments) {
                       return base::Contains(target.As<std::string>(), arguments.at(0).As<std::string>());
                   });
    text.AddMethod(
        "Concat", {Param("a", core.String), Param("b", core.String)}, core.String,
        [](const Value&, std::vector<Value>& arguments) {
            // Uses ToString where the other string members use As, so an argument of another type
            // is joined as its text.
            return arguments.at(0).ToString() + arguments.at(1).ToString();
        },
        true);
}

void AddNumberMembers(Core& core)
{
    // Static fields: the getter ignores its target and gives the limit of the C++ type, here
    // 2147483647.
    core.Int32->AddField(
        "MaxValue", core.Int32, [](const Value&) { return std::numeric_limits<std::int32_t>::max(); }, nullptr, true);
    core.Int32->AddField(
        "MinValue", core.Int32, [](const Value&) { return std::numeric_limits<std::int32_t>::min(); }, nullptr, true);
    core.Int64->AddField(
        "MaxValue", core.Int64, [](const Value&) { return std::numeric_limits<std::int64_t>::max(); }, nullptr, true);
    for (Type* type : {core.Boolean, core.Int32, core.Int64, core.Single, core.Double, core.String}) {
        type->AddMethod("ToString", {}, core.String,
                        [](const Value& target, std::vector<Value>&) { return target.ToString(); });
    }
    // Registered on Object, from which every other type built here descends directly or, for
    // Int32[], through Array.
    core.Object->AddMethod("GetType", {}, core.TypeType,
                           [](const Value& target, std::vector<Value>&) { return target.RuntimeType(); });
    // A value of this type holds a const Type pointer, the same that GetType returns, so the
    // getters must read it back as exactly that.
    core.TypeType->AddProperty(
        "Name", core.String, [](const Value& target) { return target.As<const Type*>()->Name(); }, nullptr);
    core.TypeType->AddProperty(
        "FullName", core.String, [](const Value& target) { return target.As<const Type*>()->FullName(); }, nullptr);
}

void AddListMembers(Core& core)
{
    Type& list = *core.IntList;
    // The capture refers to the Type itself and not to the local name, so it stays valid after
    // this function returns; the type lives in the static Core.
    list.AddConstructor({}, [&list](std::vector<Value>&) { return Value(list, base::New<ValueList>()); });
    list.AddProperty(
        "Count", core.Int32,
        [](const Value& target) { return static_cast<std::int32_t>(ListOf(target)->Items.size()); }, nullptr);
    list.AddMethod("Add", {Param("item", core.Int32)}, nullptr, [](const Value& target, std::vector<Value>& arguments) {
        // Called only for its check, and the result is dropped. It stands before push_back so that
        // a value As refuses does not enter the list.
        arguments.at(0).As<std::int32_t>();
        ListOf(target)->Items.push_back(arguments.at(0));
        // Add is declared with a null result type and gives back an empty value.
        return Value();
    });
    list.AddMethod("get_Item", {Param("index", core.Int32)}, core.Int32,
                   [](const Value& target, std::vector<Value>& arguments) {
                       return ElementAt(*ListOf(target), arguments.at(0).As<std::int32_t>());
                   });
    Type* array = core.IntArray;
    list.AddMethod("ToArray", {}, array, [array](const Value& target, std::vector<Value>&) {
        // The array gets storage of its own: after ToArray on a list of 1 and 2, adding 3 to the
        // list leaves the array's Length at 2.
        const base::Ptr<ValueList> copy = base::New<ValueList>();
        copy->Items = ListOf(target)->Items;
        return Value(*array, copy);
    });
    for (Type* type : {core.IntList, core.IntArray}) {
        // Formats a list or array as its full type name, not as its items.
        type->Format = [](const Value& value) { return value.RuntimeType()->FullName(); };
    }
    // Placed on Array so that it is not tied to one element type; any array value must hold its
    // items in a ValueList for this to work.
    core.Array->AddProperty(
        "Length", core.Int32,
        [](const Value& target) { return static_cast<std::int32_t>(ListOf(target)->Items.size()); }, nullptr);
}

// Pairs are kept in a sequence in the order they were added, and every lookup walks it from the
// start. Only Add keeps keys unique, so code that writes to Pairs directly has to do so itself.
void AddDictionaryMembers(Core& core)
{
    Type& dictionary = *core.StringIntDictionary;
    const auto pairsOf = [](const Value& target) { return target.ObjectAs<ValueDictionary>(); };
    dictionary.AddConstructor(
        {}, [&dictionary](std::vector<Value>&) { return Value(dictionary, base::New<ValueDictionary>()); });
    dictionary.AddProperty(
        "Count", core.Int32,
        [pairsOf](const Value& target) { return static_cast<std::int32_t>(pairsOf(target)->Pairs.size()); }, nullptr);
    dictionary.AddMethod("Add", {Param("key", core.String), Param("value", core.Int32)}, nullptr,
                         [pairsOf](const Value& target, std::vector<Value>& arguments) {
                             // Both arguments are read in their expected types before the pairs
                             // are touched, so a refused one leaves the dictionary as it was.
                             const std::string& key = arguments.at(0).As<std::string>();
                             arguments.at(1).As<std::int32_t>();
                             auto& pairs = pairsOf(target)->Pairs;
                             for (const auto& pair : pairs) {
                                 // A repeated key is an error and does not overwrite: after adding
                                 // "a" with 1, adding "a" with 2 throws and the value stays 1.
                                 if (pair.first == arguments[0]) {
                                     throw ExpressionError(ErrorKind::Argument,
                                                           "An item with the same key has already been added. Key: " +
                                                               key);
                                 }
                             }
                             pairs.emplace_back(arguments[0], arguments[1]);
                             return Value();
                         });
    dictionary.AddMethod("get_Item", {Param("key", core.String)}, core.Int32,
                         [pairsOf](const Value& target, std::vector<Value>& arguments) {
                             const std::string& key = arguments.at(0).As<std::string>();
                             for (const auto& [name, value] : pairsOf(target)->Pairs) {
                                 if (name == arguments[0]) {
                                     return value;
                                 }
                             }
                             // A missing key throws instead of giving a default; ContainsKey tests
                             // for one without throwing.
                             throw ExpressionError(ErrorKind::KeyNotFound,
                                                   "The given key '" + key + "' was not present in the dictionary.");
                         });
    dictionary.AddMethod("ContainsKey", {Param("key", core.String)}, core.Boolean,
                         [pairsOf](const Value& target, std::vector<Value>& arguments) {
                             for (const auto& pair : pairsOf(target)->Pairs) {
                                 if (pair.first == arguments.at(0)) {
                                     return true;
                                 }
                             }
                             return false;
                         });
}

// Fills the single static Core. It must run only once, since another run would add every type and
// member again; Get sees to that.
Core& Build()
{
    static Core core;
    Xpron::Library& library = core.Library;
    const std::string ns = CoreTypes::kNamespace;
    // Object comes first because the helper below uses it as the base of any type made without
    // one.
    core.Object = &library.AddType(ns, "Object");
    const auto add = [&](const char* name, const Type* base = nullptr) {
        return &library.AddType(ns, name, base ? base : core.Object);
    };
    core.Boolean = add("Boolean");
    core.Int32 = add("Int32");
    core.Int64 = add("Int64");
    core.Single = add("Single");
    core.Double = add("Double");
    core.String = add("String");
    core.TypeType = add("Type");
    core.Array = add("Array");
    // Array is the base here, which is how the Length property added there belongs to this type
    // too.
    core.IntArray = &library.AddType(ns, "Int32[]", core.Array);
    core.IntArray->ElementType = core.Int32;
    // The generic names are formed from their argument types, so Int32 and String must exist by
    // now.
    core.IntList = &library.AddType(
        CoreTypes::kCollections,
        ReflectionUtilities::FormatGenericTypeName("List", std::vector<const Type*>{core.Int32}), core.Object);
    core.StringIntDictionary = &library.AddType(
        CoreTypes::kCollections,
        ReflectionUtilities::FormatGenericTypeName("Dictionary", std::vector<const Type*>{core.String, core.Int32}),
        core.Object);
    // Members come last: their parameter and result types are read from core at once, and a type
    // not yet made would be passed as null.
    AddStringMembers(core);
    AddNumberMembers(core);
    AddListMembers(core);
    AddDictionaryMembers(core);
    return core;
}

const Core& Get()
{
    // A static local is initialised once even if several threads make the first call together, so
    // Build runs a single time.
    static const Core& core = Build();
    return core;
}

} // namespace

// This and the accessors below go through Get, so whichever is called first builds everything. The
// pointers then stay the same for the rest of the run.
const Library& CoreTypes::Library()
{
    return Get().Library;
}

// clang-format off
const Type* CoreTypes::Object() { return Get().Object; }
const Type* CoreTypes::Boolean() { return Get().Boolean; }
const Type* CoreTypes::Int32() { return Get().Int32; }
const Type* CoreTypes::Int64() { return Get().Int64; }
const Type* CoreTypes::Single() { return Get().Single; }
const Type* CoreTypes::Double() { return Get().Double; }
const Type* CoreTypes::String() { return Get().String; }
const Type* CoreTypes::TypeType() { return Get().TypeType; }
const Type* CoreTypes::Array() { return Get().Array; }
const Type* CoreTypes::IntList() { return Get().IntList; }
const Type* CoreTypes::IntArray() { return Get().IntArray; }
const Type* CoreTypes::StringIntDictionary() { return Get().StringIntDictionary; }
// clang-format on

} // namespace Xpron
