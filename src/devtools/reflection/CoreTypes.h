#pragma once

#include "devtools/reflection/Library.h"

#include <vector>

namespace Xpron {

/// The core library: the root type, the types of the boxed values (among them the five type keywords "string",
/// "int", "float", "long" and "double"), arrays, a list and a dictionary, each with a few members.
class CoreTypes
{
public:
    static constexpr const char* kNamespace = "Core";
    static constexpr const char* kCollections = "Core.Collections";

    static const Xpron::Library& Library();

    static const Type* Object();
    static const Type* Boolean();
    static const Type* Int32();
    static const Type* Int64();
    static const Type* Single();
    static const Type* Double();
    static const Type* String();
    static const Type* TypeType();
    static const Type* Array();
    /// List`1[Core.Int32], an integer list, and its array type Core.Int32[].
    static const Type* IntList();
    static const Type* IntArray();
    /// Dictionary`2[Core.String,Core.Int32].
    static const Type* StringIntDictionary();
};

/// The elements of an array or a list.
class ValueList : public base::Object
{
public:
    std::vector<Value> Items;
};

/// The pairs of a dictionary, in the order of insertion.
class ValueDictionary : public base::Object
{
public:
    std::vector<std::pair<Value, Value>> Pairs;
};

} // namespace Xpron
