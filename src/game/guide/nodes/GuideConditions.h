#pragma once

#include "engine/tasks/Task.h"
#include "engine/trees/Decorator.h"
#include "engine/trees/TreeNode.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityTypes.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Q7::ScriptGame::Guide {

/// The base of the guide's conditions. A condition with a step id reports it when it starts, unless told not to; it
/// answers on its first tick.
class GuideCondition : public engine::TreeNode
{
public:
    void OnStart() override;
    engine::TaskStatus OnUpdate() final;

    int32_t StepId = 0;
    bool BreakPoint = false;
    bool Invert = false;
    bool IsNotRequest = false;

protected:
    virtual void OnGuideStart() {}
    virtual bool ConditionCheck() = 0;

private:
    int32_t m_frameCount = 0;
};

/// Whether the recorded break point has reached a step: lets a resumed guide skip what was passed.
class GuideConditionBreakPointCheck final : public GuideCondition
{
public:
    int32_t CheckStepId = 0;

protected:
    bool ConditionCheck() override;
};

class GuideConditionSceneCheck final : public GuideCondition
{
public:
    enum class SceneType : int32_t
    {
        City = 0,
        StormGame = 1,
        FishingGame = 2,
    };

    SceneType CType = SceneType::City;

protected:
    bool ConditionCheck() override;
};

class GuideConditionList final : public GuideCondition
{
public:
    enum class ConditionType : int32_t
    {
        CanteenBubbleShown = 0,
        PlayerAssetAmount = 1,
        WorkerHasJobState = 2,
        WindowOpen = 3,
        DaysSurvived = 4,
        HudChapterTask = 5,
    };

    ConditionType CType = ConditionType::CanteenBubbleShown;
    int32_t Key = 0;
    std::string StrKey;
    int32_t Number = 0;
    Worker::WorkerJobState CheckJobState = Worker::WorkerJobState::None;

protected:
    void OnGuideStart() override;
    bool ConditionCheck() override { return m_Func && m_Func(); }

private:
    std::function<bool()> m_Func;
};

/// The same over the blackboard's target and workers.
class GuideBlackBoardConditionList final : public GuideCondition
{
public:
    enum class ConditionType : int32_t
    {
        WorkerAtInteraction = 0,
        AllottedWorkers = 1,
        WorkerCount = 2,
        BuildingState = 3,
        BuildingLevel = 4,
        ChapterTaskState = 5,
        HudChapterTask = 6,
        StoryOption = 7,
        ExplorePointState = 8,
    };

    ConditionType CType = ConditionType::WorkerAtInteraction;
    int32_t Number = 0;
    City::CityEntityState BuildState = City::CityEntityState::Normal;

protected:
    void OnGuideStart() override;
    bool ConditionCheck() override { return m_Func && m_Func(); }

private:
    std::function<bool()> m_Func;
};

/// Waits for a nested condition to hold, and fails after a while.
class GuideWaiteConditionTrue final : public engine::TreeNode
{
public:
    Ptr<engine::TreeNode> ConditionalTask;
    bool Invert = false;
    float maxWaitDuration = 20;

    void OnAwake() override;
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    double startTime = 0;
};

/// Reports a step, then runs its child.
class GuideDecorator final : public engine::Decorator
{
public:
    int32_t StepId = 0;
    bool BreakPoint = false;

    void OnStart() override;
    int CurrentChildIndex() override;

private:
    int32_t frameCount = 0;
};

/// Runs its child on black: the child starts once the screen is black, and the black fades out when it ends.
class GuideActionBlackScreen final : public engine::Decorator
{
public:
    void OnStart() override;
    void OnEnd() override;
    int CurrentChildIndex() override;
    bool CanExecute() override;
    engine::TaskStatus Decorate(engine::TaskStatus status) override;

private:
    engine::Task<> FadeIn();
    void FadeOut();
    /// Ends the black screen of that entry, unless a newer entry has taken the screen over.
    static void ExitScreen(int64_t entry);

    engine::TaskStatus m_State = engine::TaskStatus::Inactive;
    bool m_FadingOut = false;
    int64_t m_Run = 0;
    int64_t m_Entry = 0;
};

} // namespace Q7::ScriptGame::Guide
