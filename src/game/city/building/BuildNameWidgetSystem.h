#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Object.h"
#include "game/Fwd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct Touch;
} // namespace engine

namespace Q7::ScriptGame::City {

class LBuilding;

/// Shows the name of every building, with the number of its allotted workers, while a finger drags across the city,
/// and hides them when it lifts. Main thread only.
class BuildNameWidgetSystem final : public Object
{
public:
    static constexpr const char* m_PaddleWheelName = "LC_BUILDING_paddle_wheel_name_notfixed";

    /// Registers the touches while active; a second call with the same flag changes nothing.
    void SetActive(bool isActive);
    void DeInit();

    void ShowAllBuildNameBubble();
    void HideAllBubble();

    bool IsActive() const { return m_IsActive; }
    bool IsShow() const { return m_IsShow; }
    const std::vector<int64_t>& Bubbles() const { return m_Bubbles; }

private:
    void OnMouseDrag(const engine::Touch& touch);
    void OnMouseUp(const engine::Touch& touch);
    /// The id of the level row of the building's kind at its level, 0 without one.
    int32_t LevelCfgId(const LBuilding& building);

    std::vector<int64_t> m_Bubbles;
    bool m_IsShow = false;
    std::array<std::string, 2> m_StrCache;
    bool m_IsActive = false;
    // Each drag shows every name again; a player who nudges the camera now and then would have the level table
    // dropped and read again each time, so the rows' ids stay here by kind and level while the system lives.
    OrderedMap<int64_t, int32_t> m_LevelCfgIds;
};

} // namespace Q7::ScriptGame::City
