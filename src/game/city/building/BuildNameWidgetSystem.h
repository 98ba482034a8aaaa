#pragma once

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

    std::vector<int64_t> m_Bubbles;
    bool m_IsShow = false;
    std::array<std::string, 2> m_StrCache;
    bool m_IsActive = false;
};

} // namespace Q7::ScriptGame::City
