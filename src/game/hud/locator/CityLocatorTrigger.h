#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"
#include "game/hud/locator/LocatorTriggerMgr.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Q7::ScriptGame {

/// What the city trigger reads of the gather groups and the interactions. Their managers install the answers; until
/// they do, there are no groups and no free interaction.
struct CityLocatorSources
{
    using Candidates = std::vector<std::pair<std::int64_t, Ref<Node>>>;

    /// Every gather group, by id, with its root object.
    std::function<Candidates()> GatherGroups;
    /// No config row, or as many workers as it takes.
    std::function<bool(std::int64_t groupId)> IsGatherGroupFull;
    /// An interaction entity that nobody walks to or uses.
    std::function<bool(std::int64_t unitId)> IsFreeInteraction;
};

/// Offers the city's free gather groups, treasures, refugees and short gathers to the edge arrow of the city's cursor
/// type, measured from the city hall. Its events only mark it dirty. Main thread only.
class CityLocatorTrigger final : public ILocatorTrigger
{
public:
    static constexpr Vector3 CityHallPos{60, 0, 60};

    static inline CityLocatorSources Sources;

    void Init() override;
    void DeInit() override;
    bool Dirty() const override { return m_Dirty; }
    void SetDirty(bool dirty) override { m_Dirty = dirty; }
    void Refresh(int type) override;
    CheckFunc GetCheckFunc(int type, int unitType) override;
    bool NeedRefresh() override;

    bool RefreshUnitType(int unitType, Vector3 basePos);
    /// The city's render entities of a unit type, with their scene objects.
    static CityLocatorSources::Candidates EntitiesOfType(int unitType);
    static bool GatherLocatorCheck(std::int64_t id);
    static bool InteractionLocatorCheck(std::int64_t id);
    /// Workers joined or left a gather group.
    void OnGatherGroupWorkerChange(std::int64_t groupId);
    /// Someone set out for an interaction, or left it.
    void OnInteractionStateUpdate(std::int64_t unitId);

private:
    bool m_Dirty = true;
    std::map<int, CheckFunc> m_LocatorCheckFunc;
};

} // namespace Q7::ScriptGame
