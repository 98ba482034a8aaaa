#pragma once

#include "config/store/FileSource.h"

#include <unordered_map>

namespace Cfg {

/// Tables and constant sets that share nothing with the game's `I()`, for servers and tools. For one thread at a time.
///
///     Cfg::Database config(Cfg::FolderSource(folder));
///     config.Rows<XCfg::BuildingLevel>().GroupByBuildingIDLevel(kind, 2);
///     config.Set<XCfg::QueueType>().Build();
class Database
{
public:
    explicit Database(FileSource source) : m_Source(std::move(source)) {}

    template <class Row>
    typename Row::Container& Rows()
    {
        return Instance<typename Row::Container>(&Row::kTable);
    }

    template <class Constants>
    const Constants& Set()
    {
        return Instance<Constants>(&Constants::kSet);
    }

private:
    template <class T>
    T& Instance(const void* type)
    {
        Ptr<Object>& instance = m_Instances[type];
        if (!instance) {
            instance = New<T>(m_Source);
        }
        return static_cast<T&>(*instance);
    }

    FileSource m_Source;
    std::unordered_map<const void*, Ptr<Object>> m_Instances;
};

} // namespace Cfg
