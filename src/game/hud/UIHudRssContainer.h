#pragma once

#include "base/containers/OrderedMap.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Q7::ScriptGame {

class UIFlipDigitsComp;
struct TEventPlayerAssetChange;

struct UIHudRssContainerView : UIView
{
    UIHudRssContainerView() : UIView("HUD/Prefab/Container/UIHudRssContainer") {}

    UIBind<QELText> FoodCount{this, "RssFood/FoodCount"};
    UIBind<QELText> WoodCount{this, "RssWood/WoodCount"};
    UIBind<QELText> DiamondCount{this, "RssDiamond/DiamondCount"};
    UIBind<QELSlider> FoodProgress{this, "RssFood/RssProgress"};
    UIBind<QELImage> FoodProgressStatus{this, "RssFood/FoodProgressStatus"};
    UIBind<Node> GoFoodAlert{this, "RssFood/FoodAlert", false};
    UIBind<Node> GoRemainDays{this, "RssFood/FoodAlert/RemainDays"};

    UIClick OnDiamondBarClick{this, "RssDiamond/RssProgress/Background"};
    UIClick OnFoodBarClick{this, "RssFood/RssProgress/Background"};
    UIClick OnWoodBarClick{this, "RssWood/RssProgress/Background"};
    UIBind<Node> DiamondAdd{this, "RssDiamond/RssAdd", false};
    UIClick OnDiamondAddClick{this, "RssDiamond/RssAdd"};
    UIClick OnFoodAlertClick{this, "RssFood/FoodAlert/BG"};
};

/// The HUD's resource bar: food, wood and diamonds, the food store's fill and the days the food lasts. A change runs
/// the shown numbers towards the new amounts over half a second. Main thread only.
class UIHudRssContainer final : public UIContainerOf<UIHudRssContainerView>
{
public:
    /// The seconds that a change takes to show.
    static constexpr float kLerpTime = 0.5f;

    // The ration centre installs these: the city hall's food store (none without a hall) and the days that the food
    // lasts. Without them the bar shows no fill and no alert.
    static inline std::function<std::optional<std::int64_t>()> FoodStorageCapacity;
    static inline std::function<int()> FoodRemainDays;

    /// The share of the store that `food` fills; an empty store of no capacity is 0, any food in it full.
    static float FoodRatio(std::int64_t food, std::int64_t capacity);
    /// The display key of the store's status icon for a share.
    static int FoodStatusKey(float ratio);

    /// One frame of the running change.
    void UpdatePlayerAssetByTime(float deltaTime);
    void Update(float deltaTime) { UpdatePlayerAssetByTime(deltaTime); }

    void InitPlayerAsset();
    /// Redraws the counts and the store.
    void UpdatePlayerAsset();
    void InitFoodAlert();
    void UpdateFoodAlert();
    Task<> UpdateFoodAlertVisible();

    /// The count text of one of the three resources shown; empty for any other.
    Ref<Node> CountNode(std::int64_t rssId) const;
    /// The amount shown, 0 for one that was never seen.
    std::int64_t Shown(std::int64_t rssId) const;
    bool IsChanging() const { return !m_AssetVariation.empty(); }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnShown(const Ptr<UIData>& data) override;
    void OnDestroyed() override;

private:
    void OnPlayerAssetUpdate();
    void OnPlayerAssetChange(const TEventPlayerAssetChange& event);
    static int ReadRemainDays();

    OrderedMap<std::int64_t, std::int64_t> m_PlayerRss;
    OrderedMap<std::int64_t, std::int64_t> m_AssetVariation;
    float m_AssetVariationLerpTime = kLerpTime;
    Ref<UIFlipDigitsComp> m_FlipComp;
};

} // namespace Q7::ScriptGame
