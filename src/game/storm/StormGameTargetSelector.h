#pragma once

#include "base/containers/OrderedSet.h"
#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"
#include "game/storm/StormTargets.h"

#include <map>

namespace Q7::ScriptGame::StormGame {

/// Picks the buildings that an attack hits: intact ones first, then damaged and repairing ones, never broken ones;
/// for attacks from outside those on the outer edge of the layout, falling back to broken ones; or every building of
/// a kind for scripted attacks. The edge and the centre are fixed when the selector is made. Main thread only.
class StormGameTargetSelector final : public IAttackTargetSelector
{
public:
    explicit StormGameTargetSelector(TargetList targets);

    void SetDirty() override { m_Dirty = true; }
    /// Draws from the state lists themselves, so the picks of one frame never repeat a building.
    bool Select(int n, TargetList& result) override;
    bool SelectOutside(int n, TargetList& result) override;
    /// Every building of the kind, whatever its state, in passes until `n` is reached; repeats when fewer match.
    bool SelectByCfgId(int cfgId, int n, TargetList& result) override;
    Vector3 AllTargetsCenter() const override { return m_TargetsCenter; }

private:
    void RefreshStateTargets();
    bool DoSelectTarget(TargetList& list, TargetList& result);

    std::map<RepairState, TargetList> m_StateTargets;
    OrderedSet<int64_t> m_OutsideTargets;
    int32_t m_RemainCount = 0;
    Vector3 m_TargetsCenter;
    bool m_Dirty = true;
    TargetList m_AllTargets;
};

} // namespace Q7::ScriptGame::StormGame
