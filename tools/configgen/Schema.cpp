/*
 * Reads a folder of YAML files into one list of classes and answers lookups on it. The constructor
 * hands each .yaml file to ReadGroup, which turns every top-level entry into a Class through
 * ReadClass; the first word of the heading picks the family and with it the reader of the body.
 * Bases and index fields are stored as plain names and looked up only in ColumnsOf and FieldOf, so
 * a class may come before its base, even in another file.
 */
#include "configgen/Schema.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace configgen {
namespace {

const std::map<std::string, Family> kFamilies = {
    {"record", Family::Record}, {"condition", Family::Condition}, {"arguments", Family::Arguments},
    {"base", Family::Base},     {"table", Family::Table},         {"set", Family::Set},
    {"ids", Family::Ids},
};

void ReadIndexes(const YAML::Node& indexes, bool isUnique, Class& table)
{
    for (const auto& parts : indexes.as<std::vector<std::vector<std::string>>>()) {
        if (parts.empty() || parts.size() > 2) {
            throw std::runtime_error("an index has one or two fields");
        }
        // The index is named by its parts run together: [Type, Level] becomes TypeLevel. Whether
        // the parts name real fields is not checked here.
        table.Indexes.push_back({fmt::format("{}", fmt::join(parts, "")), isUnique, parts});
    }
}

void ReadFields(const YAML::Node& body, Class& type)
{
    for (const auto& entry : body) {
        const auto key = entry.first.as<std::string>();
        // These three keys are taken, so no field can be called base, unique or grouped.
        if (key == "base") {
            type.Base = entry.second.as<std::string>();
        } else if (key == "unique" || key == "grouped") {
            ReadIndexes(entry.second, key == "unique", type);
        } else {
            type.Members.push_back({key, entry.second.as<std::string>()});
        }
    }
}

/// A list of names declares ints. In a map each name has its type, or `{type: ..., key: ...}`.
void ReadConstants(const YAML::Node& body, Class& set)
{
    for (const auto& entry : body) {
        const auto name = body.IsSequence() ? entry.as<std::string>() : entry.first.as<std::string>();
        // The defaults are type int and a key equal to the name. The reference stays valid because
        // nothing else is added to Members in the same pass.
        Member& constant = set.Members.emplace_back(name, "int", name);
        if (body.IsMap() && entry.second.IsMap()) {
            constant.Type = entry.second["type"].as<std::string>(constant.Type);
            constant.Key = entry.second["key"].as<std::string>(constant.Key);
        } else if (body.IsMap()) {
            constant.Type = entry.second.as<std::string>();
        }
    }
}

void ReadIds(const YAML::Node& body, Class& ids)
{
    // Read ahead of the loop, so the type applies to all the ids wherever it stands in the map.
    const auto type = body["type"].as<std::string>("int");
    for (const auto& entry : body) {
        if (const auto name = entry.first.as<std::string>(); name != "type") {
            ids.Members.push_back({.Name = name, .Type = type, .Value = entry.second.as<int64_t>()});
        }
    }
}

Class ReadClass(const std::string& heading, const YAML::Node& body)
{
    const size_t blank = heading.find(' ');
    // Without a blank, substr takes the whole heading, and the test below refuses it even if it is
    // a family's name.
    const auto family = kFamilies.find(heading.substr(0, blank));
    if (blank == std::string::npos || family == kFamilies.end()) {
        throw std::runtime_error("expected a family and a name, as in 'table Building'");
    }
    Class type{family->second, heading.substr(blank + 1)};
    if (type.Kind == Family::Set) {
        ReadConstants(body, type);
    } else if (type.Kind == Family::Ids) {
        ReadIds(body, type);
    } else {
        ReadFields(body, type);
    }
    return type;
}

} // namespace

Schema::Schema(const std::filesystem::path& folder)
{
    // The order of a directory iterator is unspecified; the set sorts the paths, so groups come
    // out in the same order on each run.
    const std::set<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
    for (const std::filesystem::path& file : files) {
        if (file.extension() == ".yaml") {
            ReadGroup(file);
        }
    }
}

void Schema::ReadGroup(const std::filesystem::path& file)
{
    // Added before parsing, so a file without entries still makes a group.
    m_Groups.push_back(file.stem());
    int line = 0;
    try {
        for (const auto& entry : YAML::LoadFile(file)) {
            line = entry.first.Mark().line + 1;
            Class type = ReadClass(entry.first.as<std::string>(), entry.second);
            // The list holds the classes of earlier files too, so a name must be unique over all
            // groups.
            if (Find(type.Name)) {
                throw std::runtime_error(type.Name + " is declared twice");
            }
            type.Group = m_Groups.back();
            m_Classes.push_back(std::move(type));
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("{}:{}: {}", file.string(), line, error.what()));
    }
}

// The pointers lead into m_Classes, which grows only while the constructor runs.
std::vector<const Class*> Schema::ClassesOf(const std::string& group) const
{
    std::vector<const Class*> classes;
    for (const Class& type : m_Classes) {
        if (type.Group == group) {
            classes.push_back(&type);
        }
    }
    return classes;
}

const Class* Schema::Find(const std::string& name) const
{
    const auto found = std::ranges::find(m_Classes, name, &Class::Name);
    return found != m_Classes.end() ? &*found : nullptr;
}

// Recurses to the root of the base chain, so the outermost base's fields come first, each with the
// class that declares it.
std::vector<Column> Schema::ColumnsOf(const Class& type) const
{
    std::vector<Column> columns;
    if (!type.Base.empty()) {
        const Class* base = Find(type.Base);
        if (!base) {
            throw std::runtime_error(fmt::format("{}: there is no base {}", type.Name, type.Base));
        }
        columns = ColumnsOf(*base);
    }
    for (const Member& field : type.Members) {
        columns.push_back({&type, &field});
    }
    return columns;
}

// The result refers to a Member in m_Classes, not to the temporary columns. If a base and the
// class share a field name, the base's is found first.
const Member& Schema::FieldOf(const Class& type, const std::string& name) const
{
    for (const Column& column : ColumnsOf(type)) {
        if (column.Field->Name == name) {
            return *column.Field;
        }
    }
    throw std::runtime_error(fmt::format("{} has no field {}", type.Name, name));
}

} // namespace configgen
