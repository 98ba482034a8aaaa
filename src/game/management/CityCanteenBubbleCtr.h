#pragma once

#include "base/math/Vector3.h"
#include "core/module/IModule.h"
#include "engine/streams/CompositeDisposable.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame {

enum class CookHouseState : std::int32_t;

/// The two bubbles over the canteen: the put-food bubble while a manual meal waits for portions, and the cook house's
/// progress while it cooks. Active while the city is. Main thread only.
class CityCanteenBubbleCtr final : public Object, public IActivable
{
public:
    bool IsActive() const override { return m_IsActive; }
    /// An activation shows the bubble that the canteen's state asks for; after that the bubbles follow its changes.
    void SetActive(bool active) override;
    /// Deactivates for good.
    void DeInit();

    /// Opens or closes the put-food bubble as the meal asks.
    Task<> ChangeBubble();

private:
    void OnCanteenBubbleClick();
    void OnCookHouseStateChange(CookHouseState now, CookHouseState old);
    Task<> OpenCookBubble();
    void CloseCookBubble();

    Vector3 m_CanteenBubblePos;
    engine::CompositeDisposable m_DisposableList;
    bool m_IsActive = false;
    // A change that comes while a bubble opens is looked at again once it is open.
    bool m_PutFoodOpening = false;
    bool m_PutFoodDirty = false;
    bool m_CookOpening = false;
};

/// The floating numbers over the canteen: green for each cooked batch, red for each portion put out. Active while the
/// city is. Main thread only.
class CityCanteenFloatMsgCtr final : public Object, public IActivable
{
public:
    bool IsActive() const override { return m_IsActive; }
    void SetActive(bool active) override;
    void DeInit();

    static void FloatPlus(std::int64_t value, Vector3 position);
    static void FloatSub(std::int64_t value, Vector3 position);

private:
    void OnCookingFinishFloat();
    void OnCanteenFoodNumChange(std::int32_t foodNumMax);

    engine::CompositeDisposable m_disposeList;
    bool m_IsActive = false;
};

} // namespace Q7::ScriptGame
