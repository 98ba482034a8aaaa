/*
 * Maps the type names of the schema to C++ types, their headers and the kinds of constants.
 * CppTypeOf unwraps lists first, then tries the built-in types and last the records of the schema.
 * Names that do not fit throw, so a mistake in the schema surfaces during generation and not when
 * the generated code is compiled.
 */
#include "configgen/CppTypes.h"

#include <fmt/format.h>

#include <cctype>
#include <map>
#include <stdexcept>

namespace configgen {
namespace {

// The last value is IsNumber, which bool has too. Generated headers initialize such fields with
// `{}` and return such constants by value. A generic name is matched as a whole, so each usable
// Range has its own row.
const std::map<std::string, CppType> kBuiltInTypes = {
    {"bool", {"bool", "", true}},
    {"byte", {"uint8_t", "", true}},
    {"short", {"int16_t", "", true}},
    {"int", {"int32_t", "", true}},
    {"long", {"int64_t", "", true}},
    {"duration", {"int64_t", "", true}},
    {"float", {"float", "", true}},
    {"double", {"double", "", true}},
    {"string", {"std::string"}},
    {"Vector2", {"base::Vector2", "base/math/Vector2.h"}},
    {"Vector3", {"base::Vector3", "base/math/Vector3.h"}},
    {"Range<int>", {"Cfg::Range<int32_t>", "config/records/Range.h"}},
    {"Range<long>", {"Cfg::Range<int64_t>", "config/records/Range.h"}},
    {"I18n", {"Cfg::I18n", "config/records/I18n.h"}},
    {"I18nArg", {"Cfg::I18nArg", "config/records/I18n.h"}},
    {"CmpExpression", {"Cfg::CmpExpression", "config/records/Condition.h"}},
    {"Condition", {"Cfg::Condition", "config/records/Condition.h"}},
    {"EvtFilter", {"Cfg::EvtFilter", "config/records/Condition.h"}},
    {"Trace", {"Cfg::Trace", "config/records/Condition.h"}},
};

const std::map<std::string, std::string> kConstantKinds = {
    {"int", "Int"},
    {"short", "Short"},
    {"duration", "Duration"},
    {"string", "String"},
    {"list<int>", "IntList"},
    {"list<AssetCost>", "AssetCostList"},
    {"Range<int>", "IntRange"},
};

} // namespace

CppType CppTypeOf(const Schema& schema, const std::string& type)
{
    constexpr std::string_view kListStart = "list<";
    // "list<list<int>>" has 15 characters; cutting 5 in front and 1 behind leaves "list<int>",
    // which recurses to int32_t and gives std::vector<std::vector<int32_t>>. The header is that of
    // the innermost element. IsNumber stays false, even for a list of numbers.
    if (type.starts_with(kListStart) && type.ends_with('>')) {
        const CppType element = CppTypeOf(schema, type.substr(kListStart.size(), type.size() - kListStart.size() - 1));
        return {fmt::format("std::vector<{}>", element.Name), element.Header};
    }
    // Built-in names win over a record of the same name.
    if (const auto builtIn = kBuiltInTypes.find(type); builtIn != kBuiltInTypes.end()) {
        return builtIn->second;
    }
    const Class* record = schema.Find(type);
    // Tables, sets and the other families cannot be the type of a field.
    if (!record || record->Kind != Family::Record) {
        throw std::runtime_error(type + " is neither a built-in type nor a record");
    }
    // Qualified, because a field may bear the name of its type.
    return {"XCfg::" + type, HeaderOfGroup(record->Group)};
}

std::string ConstantKindOf(const std::string& type)
{
    const auto kind = kConstantKinds.find(type);
    if (kind == kConstantKinds.end()) {
        throw std::runtime_error("a constant cannot be of the type " + type);
    }
    return kind->second;
}

std::string HeaderOfGroup(const std::string& group)
{
    return fmt::format("config/tables/{}.h", group);
}

std::string ContainerOf(const Schema& schema, const Class& table)
{
    // The type of the first column becomes the key type of the container: a table Item with a long
    // Id gives `Cfg::ConfigComData<int64_t, Item>`. The row type is not qualified, so the result
    // has to stand where that name is visible.
    const std::vector<Column> columns = schema.ColumnsOf(table);
    const Member* id = columns.empty() ? nullptr : columns.front().Field;
    if (!id || id->Name != "Id" || (id->Type != "int" && id->Type != "long")) {
        throw std::runtime_error(table.Name + " must start with an Id that is an int or a long");
    }
    return fmt::format("Cfg::ConfigComData<{}, {}>", CppTypeOf(schema, id->Type).Name, table.Name);
}

std::string LowerFirst(std::string name)
{
    // Lowers just one character, so "MaxCount" gives "maxCount" but "HP" gives "hP". An empty name
    // throws.
    name.at(0) = static_cast<char>(std::tolower(name.at(0)));
    return name;
}

} // namespace configgen
