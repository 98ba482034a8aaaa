#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

namespace QEL::Map::Nav {

/// Whether triangles of one type may be walked. Switching a region on or off changes `walkable` while searches
/// read it, so it is atomic.
struct TriangleTypeSetting
{
    uint16_t typeID = 0;
    std::atomic<bool> walkable = true;

    TriangleTypeSetting() = default;
    TriangleTypeSetting(uint16_t type, bool isWalkable) : typeID(type), walkable(isWalkable) {}
    TriangleTypeSetting(const TriangleTypeSetting& other) : typeID(other.typeID), walkable(other.walkable.load()) {}
    TriangleTypeSetting& operator=(const TriangleTypeSetting& other)
    {
        typeID = other.typeID;
        walkable = other.walkable.load();
        return *this;
    }
};

/// A slot of the settings table; empty slots say nothing of their type.
using TriangleTypeSlot = std::optional<TriangleTypeSetting>;

/// A type beyond the table, or whose slot is empty, is walkable, as the region state of such an id reads.
inline bool IsTypeWalkable(std::span<const TriangleTypeSlot> settings, uint16_t type)
{
    if (type >= settings.size() || !settings[type]) {
        return true;
    }
    return settings[type]->walkable.load(std::memory_order_relaxed);
}

} // namespace QEL::Map::Nav
