#pragma once

#include "base/math/Vector2.h"
#include "game/city/entity/CityEntityComponent.h"

#include <cstdint>
#include <map>

namespace Q7::ScriptGame::City {

/// The bubble over a building while it is built, upgraded or repaired: waiting for a worker, ready, or the time
/// left. It follows every change of the entity and closes with it. Main thread only.
class BuildingBubbleComponent : public CityEntityComponent
{
public:
    enum class BubbleIconDisplayKey : int32_t
    {
        WorkerPreparing = 1511000021,
        Building = 1511000022,
        Upgrade = 1511000269,
        PaddleRepair = 1511000391,
    };

    BuildingBubbleComponent();

    void OnEntityInfoChanged() override;
    void OnDestroy() override;
    void OnUnload() override;

    void RefreshEntityBubble();
    void ChangBubble(CityEntityState state);
    /// Over the footprint's start corner: the diagonal shift and the height for its width.
    Vector3 BubblePosition() const;

    int64_t BubbleId() const { return m_BubbleId; }

    /// From a footprint's width to the diagonal shift and the height of its bubble.
    std::map<int32_t, Vector2> m_SizeToOffset;

private:
    void CloseBubble();

    int64_t m_BubbleId = 0;
};

} // namespace Q7::ScriptGame::City
