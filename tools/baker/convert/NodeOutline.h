#pragma once

#include "baker/source/Source.h"
#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace baker {

/// Which nodes and components a template has, before their fields are looked at: all that a reference needs.
class NodeOutline
{
public:
    struct ComponentEntry
    {
        const TypeInfo* Type;
        Source Fields; ///< Null for one that is only implied.
    };

    struct NodeEntry
    {
        std::string Name;
        Source Description;
        std::optional<std::size_t> Parent;
        std::vector<std::size_t> Children;
        std::vector<ComponentEntry> Components; ///< Each after those that it requires.

        std::optional<std::size_t> FindComponent(const std::type_info& type) const;
    };

    NodeOutline(const std::string& rootName, const Source& root);

    /// Parents before their children.
    const std::vector<NodeEntry>& Nodes() const { return m_Nodes; }

    /// The stored form of a reference that a component of the node `from` makes.
    Data Refer(std::size_t from, const Source& path, const std::type_info& wanted) const;

private:
    void AddNode(const std::string& name, const Source& description, std::optional<std::size_t> parent);
    std::optional<std::size_t> Follow(std::size_t from, const std::vector<std::string>& steps) const;
    std::optional<std::size_t> Search(std::size_t from, const std::vector<std::string>& steps) const;

    std::vector<NodeEntry> m_Nodes;
};

} // namespace baker
