#pragma once

#include "game/city/building/RBuilding.h"

namespace Q7::ScriptGame {
struct TEventPlayerAssetChange;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::City {

class LPaddleWheel;

/// The paddle wheel on screen: a bubble for each repair step (what it still needs, or the repair), and once repaired
/// the offer to move the city on. Its own bubble closes with it. Main thread only.
class RPaddleWheel : public RBuilding
{
public:
    static constexpr int32_t PaddleWheelReadyMoveIconDisplayKey = 1511000383;
    static constexpr int32_t repairIconDisplayKey = 1511000382;

    std::string ClassName() const override { return "RPaddleWheel"; }
    /// Taken only in its own states; then it is selected and clicked at once.
    CityEntityClickOptions TryClick() override;
    void OnClick() override;
    void OnEntityStateChange(CityEntityState curr, CityEntityState prev) override;
    void OnDestroy() override;

    /// Asks for the next repair step, after the checks of its level.
    void UpgradePaddeWheel();
    /// Leaves for the exploration map, where the missing resources are found.
    void CollectUpgradeRss();

    int64_t BubbleId() const { return m_BubbleId; }
    int64_t CurrentNeedRssId() const { return m_currentNeedRssId; }

protected:
    void OnUnload() override;

private:
    Ref<LPaddleWheel> Wheel() const;
    void ShowBubble(int32_t displayKey, Action<> clickAction, bool isRepair);
    void ShowRssBubble();
    void CloseBubble();
    void OnPlayerAssetChange(const TEventPlayerAssetChange& event);
    void StopListeningToAssets();
    Vector3 BubblePosition() const;

    int64_t m_BubbleId = 0;
    int64_t m_currentNeedRssId = 0;
};

} // namespace Q7::ScriptGame::City
