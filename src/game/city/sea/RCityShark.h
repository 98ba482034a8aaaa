#pragma once

#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"

namespace Q7::ScriptGame::City {

class SharkCtrl;

/// The logic half of a shark: nothing of its own.
class LCityShark final : public LCityEntity
{};

/// A shark that swims round the city hall with a bubble over it; a tap on the bubble leaves for the fishing game
/// against it. Main thread.
class RCityShark final : public RCityEntity
{
public:
    static constexpr Vector3 BubbleOffsetY{0, 1.2f, 0};
    /// How wide an area takes the bubble's taps, in sizes of the bubble.
    static constexpr float kBubbleReach = 2.5f;

    std::string ClassName() const override { return "RCityShark"; }
    /// The `CityUnitShark` row's icon; 0 without a row.
    int32_t DisplayKey() const override;

    void OnLoad() override;
    void OnDestroy() override;
    void OnBubbleClick();

    const Ref<SharkCtrl>& Shark() const { return m_Shark; }
    int64_t BubbleId() const { return L ? L->BubbleId() : 0; }

protected:
    void OnUnload() override;

private:
    void CloseBubble();

    Ref<SharkCtrl> m_Shark;
};

} // namespace Q7::ScriptGame::City
