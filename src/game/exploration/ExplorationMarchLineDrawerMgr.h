#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector3.h"
#include "core/module/SingletonModule.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"

#include <vector>

namespace Q7::ScriptGame::Exploration {

class PathLineDrawer;

/// At most one drawn route per team on the exploration map, from a pool of line drawers under the scene object
/// "MarchLines". Main thread only.
class ExplorationMarchLineDrawerMgr final : public QEL::SingletonActivableSubModule<ExplorationMarchLineDrawerMgr>
{
public:
    static constexpr const char* LineRootName = "MarchLines";

    void Init() override;
    /// Drops every line and the "MarchLines" object.
    void DeInit() override { ClearAllLine(); }
    void SetActive(bool active) override { m_IsActive = active; }

    /// The caller hides a team's line before it draws another for the same team.
    void CreateMarchLine(int teamIndex, const std::vector<Vector3>& points, float moveSpeed);
    void ChangeMarchLineSpeed(int teamIndex, float moveSpeed);
    void HideMarchLine(int teamIndex);
    void ClearAllLine();

    Ref<PathLineDrawer> LineOf(int teamIndex) const;

private:
    Ref<PathLineDrawer> Require();

    OrderedMap<int, Ref<PathLineDrawer>> m_LineDrawers;
    std::vector<Ref<PathLineDrawer>> m_LineDrawerPool;
    Ref<Node> m_LineParentTans;
};

} // namespace Q7::ScriptGame::Exploration
