/*
 * Gives each distinct property name a small index, shared by the whole program and guarded by one
 * lock. The first name gets 0, the next new one 1, and a repeated name its old index.
 */
#include "engine/render/PropertyId.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct NameTable
{
    std::mutex Lock;
    std::map<std::string, int, std::less<>> Indices;
    std::vector<const std::string*> Names;
};

NameTable& Table()
{
    static NameTable table;
    return table;
}

} // namespace

PropertyId::PropertyId(std::string_view name)
{
    NameTable& table = Table();
    const std::lock_guard lock(table.Lock);
    auto entry = table.Indices.find(name);
    if (entry == table.Indices.end()) {
        entry = table.Indices.emplace(name, static_cast<int>(table.Names.size())).first;
        // Map keys stay where they are as the map grows, so these pointers remain valid.
        table.Names.push_back(&entry->first);
    }
    m_Index = entry->second;
}

const std::string& PropertyId::Name() const
{
    NameTable& table = Table();
    const std::lock_guard lock(table.Lock);
    return *table.Names[m_Index];
}

} // namespace engine
