#pragma once

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "game/Fwd.h"

#include <cstdint>

namespace cspb {
class Coord;
class ExplorationUnit;
} // namespace cspb

namespace XCfg {
struct ExplorationUnit;
}

namespace Q7::ScriptGame::Exploration {

struct TEventExplorationTeamStateChange;

/// One point of the exploration sea while the map is entered, with its one bubble: a background by kind and quality,
/// and its icon. A tap opens its window, or the story of a discovery that waits there. Main thread only.
class ExplorationMapUnit final : public base::Object
{
public:
    void SetExplorationUnit(const Ptr<cspb::ExplorationUnit>& unit);
    /// Listens to the teams' changes from the first showing on, and (re)opens the bubble.
    void ShowExplorationUnit(bool isNewAdd);
    void UpdateUnitTeamIndex(int teamIndex);
    void OpenBubble(const Ptr<cspb::ExplorationUnit>& serverUnit, const Ptr<XCfg::ExplorationUnit>& explorationUnitCfg);
    static int32_t GetExplorationUnitBubbleBg(int unitType, const Ptr<XCfg::ExplorationUnit>& explorationUnitCfg);
    void OnMapClick();
    /// Stops listening, closes the bubble and forgets the record.
    void Release();

    bool IsShowBubble() const { return m_IsShowBubble; }
    bool IsHangUpUnit() const;
    Vector3 UnitPos() const { return m_UnitPos; }
    int CurrTeamIndex() const;
    Ptr<cspb::Coord> Coord() const;
    int32_t ExlorationUnitCfgID() const;
    int64_t UnitID() const;
    int32_t PosCfgId() const;
    const Ptr<cspb::ExplorationUnit>& Unit() const { return m_ExplorationUnit; }
    int64_t BubbleWidget() const { return m_bubbleWidget; }

private:
    void RegistEvents();
    void OnExplorationTeamStateChange();
    Ptr<XCfg::ExplorationUnit> Row() const;

    Ptr<cspb::ExplorationUnit> m_ExplorationUnit;
    Vector3 m_UnitPos;
    int64_t m_bubbleWidget = 0;
    bool m_IsShowBubble = false;
};

} // namespace Q7::ScriptGame::Exploration
