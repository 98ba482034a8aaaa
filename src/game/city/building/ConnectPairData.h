#pragma once

#include "engine/scene/Node.h"
#include "game/Fwd.h"

#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame::City {

/// The pairs of floating boards that are tied together, kept both ways so that either end can be found and forgotten.
/// Main thread only.
class ConnectPairData
{
public:
    void Add(const Ref<engine::Node>& source, const Ref<engine::Node>& target);
    /// A pair in either direction.
    bool Exist(const Ref<engine::Node>& source, const Ref<engine::Node>& target) const;
    /// Forgets every pair in which `go` takes part, on either side.
    void Break(const Ref<engine::Node>& go);

    std::size_t Count() const;

private:
    using Links = std::unordered_map<Ref<engine::Node>, std::vector<Ref<engine::Node>>>;

    static bool Holds(const Links& links, const Ref<engine::Node>& key, const Ref<engine::Node>& value);
    static void Forget(Links& own, Links& partners, const Ref<engine::Node>& go);

    Links m_Source2Targets;
    Links m_Target2Sources;
};

} // namespace Q7::ScriptGame::City
