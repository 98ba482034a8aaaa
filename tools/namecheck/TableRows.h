#pragma once

#include "config/store/Table.h"

#include <functional>
#include <string>

namespace namecheck {

/// The rows of one baked table, whatever their class, one after another.
class TableRows : public Cfg::Table
{
public:
    TableRows(const Cfg::TableType& type, const std::string& contentFolder);

    void ForEach(const std::function<void(const Cfg::ValueRef& row)>& visit);
};

} // namespace namecheck
