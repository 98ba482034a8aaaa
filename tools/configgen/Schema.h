#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace configgen {

enum class Family
{
    Record,    ///< A plain value inside a row.
    Condition, ///< A record that conditions are checked against.
    Arguments, ///< A record that describes an event or a trace.
    Base,      ///< The shared first part of the rows of several tables.
    Table,
    Set,
    Ids,
};

/// A field, a constant or an id.
struct Member
{
    std::string Name;
    std::string Type;  ///< As the schema writes it.
    std::string Key;   ///< Of a constant, in its file.
    int64_t Value = 0; ///< Of an id.
};

struct Index
{
    std::string Name;
    bool IsUnique = false;
    std::vector<std::string> Parts;
};

struct Class
{
    bool HasFields() const { return Kind != Family::Set && Kind != Family::Ids; }

    Family Kind{};
    std::string Name;
    std::string Group;
    std::string Base;
    std::vector<Member> Members;
    std::vector<Index> Indexes;
};

/// A field along with the class that declares it.
struct Column
{
    const Class* Owner;
    const Member* Field;
};

/// Everything that a folder of schema files declares. Each file is a group, which gets a header of its own.
class Schema
{
public:
    /// Throws for a mistake, with its file and line.
    explicit Schema(const std::filesystem::path& folder);

    const std::vector<std::string>& Groups() const { return m_Groups; }
    const std::vector<Class>& Classes() const { return m_Classes; }
    std::vector<const Class*> ClassesOf(const std::string& group) const;
    const Class* Find(const std::string& name) const;

    /// The fields of the base, then the class's own.
    std::vector<Column> ColumnsOf(const Class& type) const;
    const Member& FieldOf(const Class& type, const std::string& name) const;

private:
    void ReadGroup(const std::filesystem::path& file);

    std::vector<std::string> m_Groups;
    std::vector<Class> m_Classes;
};

} // namespace configgen
