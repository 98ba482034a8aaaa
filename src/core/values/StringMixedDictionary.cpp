/*
 * Registers the typed lists of a dictionary for reflection and merges them into one map for
 * reading. Both halves go list by list through a template helper, so a new list must be added to
 * RegisterType and to ToMap.
 */
#include "core/values/StringMixedDictionary.h"

#include "engine/reflect/Reflect.h"

namespace QEL {
namespace {

template <class Value>
void RegisterLists(TypeBuilder<StringMixedDictionary>& dictionary, std::string_view name,
                   TLists<std::string, Value> StringMixedDictionary::* member)
{
    using Lists = TLists<std::string, Value>;
    // The pair of lists is a type of its own, registered under the same name as the dictionary's
    // field that holds it.
    Reflect<Lists>(name).Field("Keys", &Lists::Keys).Field("Values", &Lists::Values);
    dictionary.Field(name, member);
}

template <class Value>
void CopyTo(MixedValueMap& map, const TLists<std::string, Value>& lists)
{
    for (const auto& [name, value] : lists.Pairs()) {
        // Bytes are stored as bool, since a read with HasValue<bool> would not find a uint8_t. The
        // explicit template argument also selects the SetValue that replaces an entry; the other
        // overload throws for a name that is present.
        map.SetValue<std::conditional_t<std::is_same_v<Value, uint8_t>, bool, Value>>(name, value);
    }
}

} // namespace

void StringMixedDictionary::RegisterType()
{
    auto type = Reflect<StringMixedDictionary>("StringMixedDictionary");
    RegisterLists(type, "IntValues", &StringMixedDictionary::IntValues);
    RegisterLists(type, "FloatValues", &StringMixedDictionary::FloatValues);
    RegisterLists(type, "DoubleValues", &StringMixedDictionary::DoubleValues);
    RegisterLists(type, "BoolValues", &StringMixedDictionary::BoolValues);
    RegisterLists(type, "StringValues", &StringMixedDictionary::StringValues);
    RegisterLists(type, "Vec2Values", &StringMixedDictionary::Vec2Values);
    RegisterLists(type, "Vec3Values", &StringMixedDictionary::Vec3Values);
    RegisterLists(type, "ColorValues", &StringMixedDictionary::ColorValues);
    RegisterLists(type, "ObjectValues", &StringMixedDictionary::ObjectValues);
}

MixedValueMap StringMixedDictionary::ToMap() const
{
    MixedValueMap map;
    const auto copyAll = [&map](const auto&... lists) { (CopyTo(map, lists), ...); };
    // The order of the arguments decides between equal names, as the fold runs from left to right:
    // a name in both IntValues and StringValues ends up as the string.
    copyAll(IntValues, FloatValues, DoubleValues, BoolValues, StringValues, Vec2Values, Vec3Values, ColorValues,
            ObjectValues);
    return map;
}

} // namespace QEL
