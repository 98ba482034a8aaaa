#pragma once

#include "config/Fwd.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What schema/config declares, for code that finds tables, sets and ids by name. All of it is constant.
namespace Cfg {

/// The values of an index's one or two fields; 0 in place of a second.
using IndexKey = std::array<int64_t, 2>;

struct IndexType
{
    std::string_view Name;
    bool IsUnique;
    std::array<std::string_view, 2> Parts; ///< The names of the fields; empty in place of a second.
};

struct TableType
{
    std::string_view Name;
    const ValueType* Row;
    std::span<const IndexType> Indexes;
    Ptr<ICfg> (*NewRow)();
    /// The row class's `I()`.
    Table& (*Shared)();
    /// The class of the first part that its rows share with other tables' rows; empty for none.
    std::string_view Base = {};
};

enum class ConstantKind
{
    Int,
    Short,
    Duration,
    String,
    IntList,
    AssetCostList,
    IntRange,
};

struct ConstantType
{
    std::string_view Name;
    std::string_view Key; ///< Under which the file holds it.
    ConstantKind Kind;
};

struct SetType
{
    std::string_view Name;
    std::span<const ConstantType> Constants;
};

struct FixedId
{
    std::string_view Class;
    std::string_view Name;
    int64_t Value;
};

std::span<const TableType* const> AllTables();
std::span<const SetType* const> AllSets();
std::span<const FixedId> AllFixedIds();

/// By the exact name of the class; null if there is none.
const TableType* FindTable(std::string_view name);

/// The file of a table, a set or a language: "Config/<name>.bytes".
std::string ConfigFilePath(std::string_view name);

} // namespace Cfg
