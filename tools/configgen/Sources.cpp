/*
 * Writes the C++ source text that describes the schema's classes to the runtime in namespace Cfg.
 * GroupSource makes the file of one group, where DefineClass picks the writer for each class's
 * family; RegistrySource makes the single file that gathers the tables, sets and ids of all
 * groups. Most writers emit a constant array through DefineArray and then an object or function
 * that uses it. The names kTable and kSet are spelled in both halves and must change together. In
 * the format strings, doubled braces come out as single ones.
 */
#include "configgen/Sources.h"

#include "configgen/CppTypes.h"

namespace configgen {
namespace {

/// Defines a constant array and gives its name, or an empty span's where C++ allows no array.
std::string DefineArray(CodeText& code, const std::string& type, const std::string& name,
                        const std::vector<std::string>& elements)
{
    if (elements.empty()) {
        return "{}";
    }
    code.Line("static constexpr {} {}[] = {{\n    {},\n}};", type, name, fmt::join(elements, ",\n    "));
    return name;
}

void DefineFields(CodeText& code, const Schema& schema, const Class& type)
{
    std::vector<std::string> fields;
    for (const auto& [owner, field] : schema.ColumnsOf(type)) {
        // The member pointer names the declaring class, the first argument the described one: for
        // Id of a base Row in table Building this gives Cfg::FieldOf<Building, &Row::Id>("Id").
        fields.push_back(fmt::format("Cfg::FieldOf<{0}, &{1}::{2}>(\"{2}\")", type.Name, owner->Name, field->Name));
    }
    const std::string array = DefineArray(code, "Cfg::FieldType", "k" + type.Name + "Fields", fields);
    code.Line("constinit const Cfg::ValueType {0}::kType{{Cfg::ValueKind::Record, \"{0}\", {1}}};", type.Name, array);
}

void DefineFieldValue(CodeText& code, const Schema& schema, const Class& record)
{
    std::vector<std::string> numbers;
    for (const auto& [owner, field] : schema.ColumnsOf(record)) {
        // Fields of other types are left out of the lookup. A field Level gives {LevelName,
        // Level}, so the generated class needs a LevelName in scope.
        if (field->Type == "int" || field->Type == "long") {
            numbers.push_back(fmt::format("{{{0}Name, {0}}}", field->Name));
        }
    }
    code.Line("bool {}::GetFieldValue(std::string_view fieldName, int64_t& val) const\n{{", record.Name);
    // The outer braces make the pairs one list, as in FindNumber({{LevelName, Level}, {CountName,
    // Count}}, fieldName, val). Without numbers the list is {}.
    code.Line("    return Cfg::FindNumber({{{}}}, fieldName, val);\n}}", fmt::join(numbers, ", "));
}

void DefineRecord(CodeText& code, const Schema& schema, const Class& record)
{
    DefineFields(code, schema, record);
    code.Line("void {}::Decode(base::ByteReader& reader) {{ Cfg::DecodeValue(reader, Cfg::ValueRef::To(*this)); }}",
              record.Name);
    // Conditions and arguments get GetFieldValue, plain records do not; the class declarations
    // must make the same distinction.
    if (record.Kind != Family::Record) {
        DefineFieldValue(code, schema, record);
    }
}

void DefineTable(CodeText& code, const Schema& schema, const Class& table)
{
    DefineFields(code, schema, table);
    std::vector<std::string> indexes;
    for (const Index& index : table.Indexes) {
        // The separator closes one quoted part and opens the next, so a unique index on Type and
        // Level becomes {"TypeLevel", true, {"Type", "Level"}}.
        indexes.push_back(
            fmt::format("{{\"{}\", {}, {{\"{}\"}}}}", index.Name, index.IsUnique, fmt::join(index.Parts, "\", \"")));
    }
    const std::string array = DefineArray(code, "Cfg::IndexType", "k" + table.Name + "Indexes", indexes);
    // One initialiser runs over this and the next two calls, so they must stay together and in
    // order. The lambdas capture nothing and run only when called, so no row or container is made
    // while kTable is initialised. A table without a base ends with an empty string.
    code.Line("constinit const Cfg::TableType {0}::kTable{{\"{0}\", &kType, {1},", table.Name, array);
    code.Line("    []() -> base::Ptr<Cfg::ICfg> {{ return base::New<{}>(); }},", table.Name);
    code.Line("    []() -> Cfg::Table& {{ return I(); }}, \"{}\"}};", table.Base);
    code.Line("{0}::Container& {0}::I() {{ return Cfg::SharedInstance<Container>::Get(\"{0}\"); }}", table.Name);
    code.Line("void {}::Clear() {{ Cfg::SharedInstance<Container>::Clear(); }}", table.Name);
    code.Line("Cfg::ValueRef {}::AsValue() {{ return Cfg::ValueRef::To(*this); }}", table.Name);
}

void DefineSet(CodeText& code, const Class& set)
{
    std::vector<std::string> constants;
    for (const Member& constant : set.Members) {
        constants.push_back(fmt::format("{{\"{}\", \"{}\", Cfg::ConstantKind::{}}}", constant.Name, constant.Key,
                                        ConstantKindOf(constant.Type)));
    }
    const std::string array = DefineArray(code, "Cfg::ConstantType", "k" + set.Name + "Constants", constants);
    code.Line("constinit const Cfg::SetType {0}::kSet{{\"{0}\", {1}}};", set.Name, array);
    // The set object itself is the shared instance, whereas a table shares its Container.
    code.Line("const {0}& {0}::I() {{ return Cfg::SharedInstance<{0}>::Get(\"{0}\"); }}", set.Name);
    code.Line("void {0}::Clear() {{ Cfg::SharedInstance<{0}>::Clear(); }}", set.Name);
}

void DefineClass(CodeText& code, const Schema& schema, const Class& type)
{
    // These get no definitions of their own: a base's fields reach its tables through ColumnsOf,
    // and ids go into the registry.
    if (type.Kind == Family::Base || type.Kind == Family::Ids) {
        return;
    }
    if (type.Kind == Family::Table) {
        DefineTable(code, schema, type);
    } else if (type.Kind == Family::Set) {
        DefineSet(code, type);
    } else {
        DefineRecord(code, schema, type);
    }
    code.BlankLine();
}

void DefineList(CodeText& code, const std::string& type, const std::string& name,
                const std::vector<std::string>& elements)
{
    const std::string array = DefineArray(code, type, "k" + name, elements);
    // For AllTables this gives std::span<TableType const* const> AllTables() { return kAllTables;
    // }. The const must follow the type, so that it applies to the pointers, as constexpr does in
    // the array. An empty list returns {}, an empty span.
    code.Line("std::span<{} const> {}() {{ return {}; }}\n", type, name, array);
}

} // namespace

CodeText GroupSource(const Schema& schema, const std::string& group)
{
    CodeText code = NewFile();
    code.Line("#include \"{}\"\n", HeaderOfGroup(group));
    for (const char* header : {"codec/ValueCodec", "records/IConditionSrc", "schema/Schema", "store/SharedInstance"}) {
        code.Line("#include \"config/{}.h\"", header);
    }
    code.Line("\nnamespace XCfg {{\n");
    for (const Class* type : schema.ClassesOf(group)) {
        DefineClass(code, schema, *type);
    }
    code.Line("}} // namespace XCfg");
    return code;
}

CodeText RegistrySource(const Schema& schema)
{
    std::vector<std::string> tables;
    std::vector<std::string> sets;
    std::vector<std::string> ids;
    for (const Class& type : schema.Classes()) {
        if (type.Kind == Family::Table) {
            tables.push_back(fmt::format("&XCfg::{}::kTable", type.Name));
        } else if (type.Kind == Family::Set) {
            sets.push_back(fmt::format("&XCfg::{}::kSet", type.Name));
        } else if (type.Kind == Family::Ids) {
            // Ids are flattened into one list, each entry carrying its class: Gold with value 3 in
            // class Item becomes {"Item", "Gold", 3}.
            for (const Member& id : type.Members) {
                ids.push_back(fmt::format("{{\"{}\", \"{}\", {}}}", type.Name, id.Name, id.Value));
            }
        }
    }

    CodeText code = NewFile();
    code.Line("#include \"config/schema/Schema.h\"");
    // The headers of all groups are included, since the lists below name classes from any of them.
    for (const std::string& group : schema.Groups()) {
        code.Line("#include \"{}\"", HeaderOfGroup(group));
    }
    code.Line("\nnamespace Cfg {{\n");
    DefineList(code, "TableType const*", "AllTables", tables);
    DefineList(code, "SetType const*", "AllSets", sets);
    DefineList(code, "FixedId", "AllFixedIds", ids);
    code.Line("}} // namespace Cfg");
    return code;
}

} // namespace configgen
