#pragma once

#include "core/module/SingletonModule.h"
#include "game/kit/widget/WidgetModels.h"

#include <cstdint>
#include <map>

namespace Q7::ScriptGame {

/// Raised by a gather group when it starts (its start time, in ms of server time) or stops (0) gathering.
struct TEventGatherGroupStateUpdate
{
    std::int64_t GroupId = 0;
    std::int64_t StartTime = 0;
};

/// A building's running upgrade: time passed of its build queue, and whole seconds left.
struct BuildUpgradeModelStruct final : IUnifyProgressNumWidgetModel
{
    float GetCurrentProgressValue(std::int64_t targetId) const override;
    float GetMaxProgressValue(std::int64_t targetId) const override;
    std::int64_t GetNum(std::int64_t targetId) const override;

    /// Rounded up, never below 0.
    static std::int64_t RemainSeconds(std::int64_t remainMs);
};

/// The canteen's cooking.
struct CookFoodModelBubbleStruct final : IUnifyProgressWidgetModel
{
    float GetCurrentProgressValue(std::int64_t targetId) const override;
    float GetMaxProgressValue(std::int64_t targetId) const override;
};

/// The canteen's food against its meals.
struct MakeFoodModelBubbleStruct final : IUnifyGradeNumModel
{
    const engine::Observable<int>* OnCurrentNumChange() const override;
    const engine::Observable<int>* OnMaxNumChange() const override;
    int GetMaxNum() const override;
    int GetCurrentNum() const override;
};

/// A gather group: time gathered in its current turn, and what is left to gather.
struct GatherGroupBubbleModelStruct final : IUnifyProgressNumWidgetModel
{
    float GetCurrentProgressValue(std::int64_t targetId) const override;
    float GetMaxProgressValue(std::int64_t targetId) const override;
    std::int64_t GetNum(std::int64_t targetId) const override;
};

/// A building under repair in the storm game.
struct StormHpModelStruct final : IUnifyProgressNumWidgetModel
{
    float GetCurrentProgressValue(std::int64_t targetId) const override;
    float GetMaxProgressValue(std::int64_t targetId) const override;
    std::int64_t GetNum(std::int64_t targetId) const override;
    float GetStartFillAmount() const override { return 1; }
};

/// Holds the models that the progress and grade bubbles read, and the one state that they need: when each gather
/// group started gathering. Main thread only.
class WidgetModelAdapter final : public SingletonActivableSubModule<WidgetModelAdapter>
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }

    /// The time gathered by a group; a group that pauses keeps showing its own last value, not that of another group
    /// that gathers meanwhile, which would also keep its lock bubble from showing the pause.
    std::int64_t GatherProgress(std::int64_t groupId);

    BuildUpgradeModelStruct BuildUpgradeModel;
    MakeFoodModelBubbleStruct MakeFoodBubbleModel;
    CookFoodModelBubbleStruct CookFoodBubbleModel;
    GatherGroupBubbleModelStruct GatherGroupBubbleModel;
    StormHpModelStruct StormHpModel;

private:
    void OnGatherGroupStateUpdate(const TEventGatherGroupStateUpdate& event);

    std::map<std::int64_t, std::int64_t> m_GatherStartTime;
    /// Per group: one value for all made a paused group show the progress of another.
    std::map<std::int64_t, std::int64_t> m_GatherCurProgress;
};

} // namespace Q7::ScriptGame
