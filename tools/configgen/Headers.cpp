/*
 * Writes the C++ headers for the schema: one per group with full declarations, and one with
 * forward declarations. GroupHeader collects the includes and passes the classes of the group to
 * DeclareClass, which picks a form by family and by whether there are indexes. The helpers append
 * to the same CodeText, so the order of calls is the order of the text. In the format strings a
 * doubled brace stands for one brace in the output.
 */
#include "configgen/Headers.h"

#include "configgen/CppTypes.h"

#include <set>

namespace configgen {
namespace {

std::string RuntimeHeaderOf(Family family)
{
    switch (family) {
    case Family::Condition:
        return "config/records/IConditionSrc.h";
    case Family::Base:
        return "config/records/ICfg.h";
    case Family::Table:
        return "config/store/ConfigComData.h";
    case Family::Set:
        return "config/store/ConstantSet.h";
    default:
        // Families without a runtime base or container of their own need no more than the forward
        // declarations.
        return "config/Fwd.h";
    }
}

std::set<std::string> IncludesOf(const Schema& schema, const std::string& group)
{
    // A set drops duplicates and sorts the includes, so the output does not depend on the order in
    // which types mention them.
    std::set<std::string> headers;
    for (const Class* type : schema.ClassesOf(group)) {
        headers.insert(RuntimeHeaderOf(type->Kind));
        // A base may belong to another group, and C++ needs its full definition to derive from it.
        if (const Class* base = schema.Find(type->Base)) {
            headers.insert(HeaderOfGroup(base->Group));
        }
        for (const Member& member : type->Members) {
            headers.insert(CppTypeOf(schema, member.Type).Header);
        }
    }
    // Types served by standard headers have left an empty name here, and a header must not include
    // itself.
    headers.erase("");
    headers.erase(HeaderOfGroup(group));
    return headers;
}

std::string BaseClauseOf(const Class& type)
{
    // A base from the schema takes the place of the runtime base. No access word is needed, as a
    // struct derives publicly by default.
    if (!type.Base.empty()) {
        return " : " + type.Base;
    }
    if (type.Kind == Family::Table || type.Kind == Family::Base) {
        return " : Cfg::ICfg";
    }
    return type.Kind == Family::Condition ? " : Cfg::IConditionSrc" : "";
}

void DeclareTableMembers(CodeText& code, const Schema& schema, const Class& table)
{
    // With indexes, the alias names the derived class that DeclareIndexedTable writes, such as
    // ItemConfigComData for Item, so that I() returns a container with the GroupBy methods.
    code.Line("    using Container = {};",
              table.Indexes.empty() ? ContainerOf(schema, table) : table.Name + "ConfigComData");
    code.Line("    static const Cfg::TableType kTable;");
    code.Line("    static const Cfg::ValueType kType;");
    code.Line("    static Container& I();");
    code.Line("    static void Clear();");
    code.Line("    Cfg::ValueRef AsValue() override;");
}

void DeclareRecordMembers(CodeText& code, const Schema& schema, const Class& record)
{
    code.Line("    static const Cfg::ValueType kType;");
    code.Line("    void Decode(base::ByteReader& reader);");
    // Plain records are only decoded. The other families that get here can also be read by field
    // name.
    if (record.Kind == Family::Record) {
        return;
    }
    code.Line("    bool GetFieldValue(std::string_view fieldName, int64_t& val) const{};",
              record.Kind == Family::Condition ? " override" : "");
    for (const Column& column : schema.ColumnsOf(record)) {
        const std::string& name = column.Field->Name;
        // A field MaxCount gives `MaxCountName = "maxCount"`: the constant keeps the C++ spelling,
        // and its value starts in lower case.
        code.Line("    static constexpr std::string_view {}Name = \"{}\";", name, LowerFirst(name));
    }
}

void DeclareStruct(CodeText& code, const Schema& schema, const Class& type)
{
    code.Line("struct {}{}\n{{", type.Name, BaseClauseOf(type));
    if (type.Kind == Family::Table) {
        DeclareTableMembers(code, schema, type);
    } else if (type.Kind != Family::Base) {
        DeclareRecordMembers(code, schema, type);
    }
    for (const Member& field : type.Members) {
        const CppType cpp = CppTypeOf(schema, field.Type);
        // Numbers would be left uninitialized without the `{}`; the other types are left to their
        // default constructors.
        code.Line("    {} {}{};", cpp.Name, field.Name, cpp.IsNumber ? "{}" : "");
    }
    code.Line("}};");
}

void DeclareLookup(CodeText& code, const Schema& schema, const Class& table, size_t number)
{
    const Index& index = table.Indexes[number];
    std::vector<std::string> parameters;
    std::vector<std::string> arguments;
    for (const std::string& part : index.Parts) {
        // The argument has to be added first, because the parameter takes its name from
        // arguments.back().
        arguments.push_back(LowerFirst(part));
        parameters.push_back(CppTypeOf(schema, schema.FieldOf(table, part).Type).Name + " " + arguments.back());
    }
    const std::string row = fmt::format("base::Ptr<{}>", table.Name);
    // For a table Item whose index 0 is named Type, is not unique and has the int parts Type and
    // Level, this writes `std::vector<base::Ptr<Item>> GroupByType(int32_t type, int32_t level) {
    // return GroupedRows(0, {type, level}); }`. The number is the position in table.Indexes, so
    // code that numbers the indexes elsewhere must keep that order.
    code.Line("    {} GroupBy{}({}) {{ return {}({}, {{{}}}); }}", index.IsUnique ? row : "std::vector<" + row + ">",
              index.Name, fmt::join(parameters, ", "), index.IsUnique ? "UniqueRow" : "GroupedRows", number,
              fmt::join(arguments, ", "));
}

void DeclareIndexedTable(CodeText& code, const Schema& schema, const Class& table)
{
    // The row struct names the container in its alias, and the container derives from a template
    // over the row. Declaring the container first, then the struct and then the class body
    // satisfies both.
    code.Line("class {}ConfigComData;\n", table.Name);
    DeclareStruct(code, schema, table);
    code.Line("\nclass {}ConfigComData : public {}\n{{\npublic:", table.Name, ContainerOf(schema, table));
    code.Line("    using ConfigComData::ConfigComData;");
    for (size_t number = 0; number < table.Indexes.size(); ++number) {
        DeclareLookup(code, schema, table, number);
    }
    code.Line("}};");
}

void DeclareSet(CodeText& code, const Schema& schema, const Class& set)
{
    code.Line("class {} : public Cfg::ConstantSet\n{{\npublic:", set.Name);
    code.Line("    static const Cfg::SetType kSet;");
    code.Line("    static const {}& I();", set.Name);
    code.Line("    static void Clear();");
    // The default argument lets a set be constructed without a source.
    code.Line("    explicit {}(const Cfg::FileSource& source = {{}}) : ConstantSet(kSet, source) {{}}", set.Name);
    for (size_t index = 0; index < set.Members.size(); ++index) {
        const CppType cpp = CppTypeOf(schema, set.Members[index].Type);
        // The accessor reads by position in set.Members, so moving a member changes the number it
        // reads. A string member Title in first place gives `const std::string& Title() const {
        // return Read<std::string>(0); }`, while numbers are returned by value.
        code.Line("    {} {}() const {{ return Read<{}>({}); }}", cpp.IsNumber ? cpp.Name : "const " + cpp.Name + "&",
                  set.Members[index].Name, cpp.Name, index);
    }
    code.Line("}};");
}

void DeclareIds(CodeText& code, const Schema& schema, const Class& ids)
{
    code.Line("struct {}\n{{", ids.Name);
    for (const Member& id : ids.Members) {
        // These are compile-time constants inside the struct, so using one reads no table.
        code.Line("    static constexpr {} {} = {};", CppTypeOf(schema, id.Type).Name, id.Name, id.Value);
    }
    code.Line("}};");
}

void DeclareClass(CodeText& code, const Schema& schema, const Class& type)
{
    if (type.Kind == Family::Set) {
        DeclareSet(code, schema, type);
    } else if (type.Kind == Family::Ids) {
        DeclareIds(code, schema, type);
    } else if (!type.Indexes.empty()) {
        // Only what is neither a set nor a block of ids gets here, so indexes turn a type into a
        // struct plus a container class.
        DeclareIndexedTable(code, schema, type);
    } else {
        DeclareStruct(code, schema, type);
    }
}

} // namespace

CodeText GroupHeader(const Schema& schema, const std::string& group)
{
    CodeText code = NewFile();
    code.Line("#pragma once\n");
    for (const std::string& header : IncludesOf(schema, group)) {
        code.Line("#include \"{}\"", header);
    }
    // These cover the standard types that CppTypeOf returns with an empty header, so they are
    // written for every group, used or not.
    code.Line("\n#include <cstdint>\n#include <string>\n#include <string_view>\n#include <vector>");
    code.Line("\nnamespace XCfg {{\n");
    // Nothing here reorders the classes. C++ needs a base, or a record held by value, to be
    // complete before its use, so ClassesOf has to list it ahead of its users in the same group.
    for (const Class* type : schema.ClassesOf(group)) {
        DeclareClass(code, schema, *type);
        code.BlankLine();
    }
    code.Line("}} // namespace XCfg");
    return code;
}

CodeText ForwardHeader(const Schema& schema)
{
    CodeText code = NewFile();
    code.Line("#pragma once\n\nnamespace XCfg {{\n");
    for (const Class& type : schema.Classes()) {
        // The keyword has to fit DeclareStruct, which writes these types as structs; sets are
        // declared as classes.
        if (type.HasFields()) {
            code.Line("struct {};", type.Name);
        }
    }
    code.Line("\n}} // namespace XCfg");
    return code;
}

} // namespace configgen
