#pragma once

#include "base/math/Vector2.h"
#include "core/vibration/VibrationScheme.h"
#include "engine/streams/Disposable.h"
#include "engine/tasks/Task.h"
#include "engine/trees/Shared.h"
#include "engine/trees/TreeNode.h"
#include "game/Fwd.h"
#include "game/guide/UIDialog.h"
#include "game/guide/UIGuideTrace.h"
#include "game/hud/tips/ResFloatTipsTypes.h"
#include "game/workers/WorkerModule.h"
#include "game/workers/WorkerTypes.h"
#include "script/camera/CameraDef.h"
#include "script/trees/CustomAction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame::City {
class LCityEntity;
}

namespace Q7::ScriptGame::Guide {

class GuideTreeBlackBoard;

/// Designer data that travels with a step; the client does not read it.
struct FTEBean
{
    bool KeyConf = false;
    std::vector<int32_t> Effects;
    std::vector<int32_t> Params;
};

/// The base of the guide's actions. Each reports its step when it starts, so that the tree waits for the server's
/// answer; its own work begins at its first tick and its result comes at the second tick at the earliest.
class GuideAction : public engine::TreeNode
{
public:
    void OnStart() override;
    engine::TaskStatus OnUpdate() final;

    int32_t StepId = 0;
    bool BreakPoint = false;
    FTEBean ExcelData;

protected:
    virtual void OnGuideStart() {}
    virtual engine::TaskStatus OnGuideUpdate() { return engine::TaskStatus::Success; }

    static GuideTreeBlackBoard& BlackBoard();

    int32_t frameCount = 0;
};

/// Puts a target into the blackboard.
class GuideSetBlackBoardEntityId final : public GuideAction
{
public:
    enum class ObjectType : int32_t
    {
        CityBuilding = 0,
        CityEntity = 1,
        ChapterTask = 2,
        StoryEvent = 3,
        ExplorePoint = 4,
    };

    ObjectType GameEntityType = ObjectType::CityBuilding;
    int32_t MainCfgId = 0;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override;

private:
    std::function<int64_t()> m_GetGameEntityFunc;
};

class GuideSetBlackBoardTargetPos final : public GuideAction
{
public:
    enum class ActionType : int32_t
    {
        CanteenPos = 0,
        EntityPos = 1,
        WorkerPos = 2,
    };

    ActionType MActionType = ActionType::CanteenPos;

protected:
    engine::TaskStatus OnGuideUpdate() override;
};

class GuideSetBlackBoardWorkerList final : public GuideAction
{
public:
    Worker::WorkerFilterType WorkerFilter = Worker::WorkerFilterType::AllWorkers;
    Worker::WorkerEnvState WorkerEnvState = Worker::WorkerEnvState::None;
    Worker::WorkerLifeState WorkerLifeState = Worker::WorkerLifeState::None;
    Worker::WorkerActionState WorkerActionState = Worker::WorkerActionState::None;
    Worker::WorkerJobState WorkerJobState = Worker::WorkerJobState::None;
    bool IsAdd = false;

protected:
    engine::TaskStatus OnGuideUpdate() override;
};

/// A conversation; the step runs until its window has closed.
class GuideActionDialog final : public GuideAction
{
public:
    int32_t DialogCfgGroupId = 0;

    void OnAwake() override;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override;

private:
    Ptr<UIDialog::Para> m_Para;
};

class GuideActionFloatDialog final : public GuideAction
{
public:
    int32_t DialogCfgGroupId = 0;
    base::Vector2 Offset;
    bool CloseAutoNext = false;
    bool SkipDialogNode = false;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override;
};

class GuideActionFloatMsg final : public GuideAction
{
public:
    ResFloatTipsStyle FloatTipsStyle = ResFloatTipsStyle::Normal;
    std::string I18N;
    int32_t IconDisplayKey = 0;

protected:
    engine::TaskStatus OnGuideUpdate() override;
};

class GuideActionBubble final : public GuideAction
{
public:
    enum class BubbleType : int32_t
    {
        CloseAll = 0,
        Progress = 1,
        Arrow = 2,
        WorkerSpeech = 3,
        WorkerIcon = 4,
    };

    BubbleType MBubbleType = BubbleType::CloseAll;
    float MaxTime = 0;
    std::string I18n;
    int32_t IconDisplayKey = 0;

    void OnEnd() override;

protected:
    engine::TaskStatus OnGuideUpdate() override;

private:
    static constexpr int m_WorkerBubblePriority = 10;
    int64_t m_BubbleId = 0;
};

/// Points the player at one thing to press, and runs until the trace window has closed.
class GuideActionTraceUI final : public GuideAction
{
public:
    enum class TraceType : int32_t
    {
        UI = 0,
        Entity = 1,
        CanteenBubble = 2,
        CookBubble = 3,
        StormCenterRepairBubble = 4,
        BlackBoardEntityId = 5,
    };
    enum class TraceEntityType : int32_t
    {
        None = 0,
        EntityBubble = 1,
        EntityClover = 2,
    };

    TraceType MyTraceType = TraceType::UI;
    int32_t CityUnitType = 0;
    TraceEntityType MyTraceEntityFuncType = TraceEntityType::None;
    std::string TargetUIName;
    int32_t UnitCfgId = 0;
    std::string ElementShowPath;
    std::string ElementClickPath;
    bool Weak = false;
    bool ContinueClick = false;
    bool CloseFinger = false;
    bool CloseMask = false;
    std::string MyUIName = "UIGuideTrace";

    void OnAwake() override;
    void OnEnd() override;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override;

private:
    /// The city entity that the kind points at; none for the kinds that point at a window or a bubble of their own.
    Ptr<City::LCityEntity> TargetEntity() const;
    /// Whether the target entity's model is still loading: its menu and bubbles open only once it has come.
    bool IsTargetLoading() const;
    void ResolveTarget();
    void ShowTrace() const;

    Ptr<UIGuideTrace::Para> m_Para;
    engine::TaskStatus m_State = engine::TaskStatus::Running;
    bool m_WaiteUIActive = false;
    bool m_WaiteTargetLoaded = false;
};

/// A line or a chapter card on black; runs until the black has faded out.
class GuideActionBlackSubtitle final : public GuideAction
{
public:
    enum class ActionType : int32_t
    {
        Text = 1,
        Chapter = 2,
    };

    ActionType MActionType = ActionType::Text;
    uint8_t ChapterGroupCfgId = 0;
    std::string BlackSubtitleTextKey;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override { return m_State; }

private:
    engine::Task<> Play();

    engine::TaskStatus m_State = engine::TaskStatus::Running;
    Ptr<QEL::UI::UIData> m_ChapterUIPara;
    Ptr<QEL::UI::UIData> m_TxtUIPara;
};

/// Opens or closes a window by name, or opens the blackboard's story.
class GuideActionList final : public GuideAction
{
public:
    enum class ActionType : int32_t
    {
        OpenUI = 0,
        CloseUI = 1,
        StoryChoice = 2,
    };

    int32_t Key = 0;
    std::string StrKey;
    int32_t Number = 0;
    ActionType Type = ActionType::OpenUI;

protected:
    void OnGuideStart() override;
};

/// Only reports its step.
class GuideActionRequest final : public GuideAction
{};

class GuideActionSystemActivity final : public GuideAction
{
public:
    Worker::SystemType WorkerSystem = Worker::SystemType::DialogBubbleSystem;
    bool Active = false;

protected:
    engine::TaskStatus OnGuideUpdate() override;
};

class GuideActionWorkerJob final : public GuideAction
{
public:
    Worker::CommandType CommandType = Worker::CommandType::Build;

protected:
    engine::TaskStatus OnGuideUpdate() override;
};

class GuideActionTakeOverWorker final : public GuideAction
{
public:
    bool IsFreeWorker = false;

protected:
    engine::TaskStatus OnGuideUpdate() override;
};

class GuideAudio final : public GuideAction
{
public:
    engine::Shared<bool> IsPlayAudio{true};
    engine::Shared<std::string> EventName;
    engine::Shared<Ref<engine::Node>> BindObject;

protected:
    void OnGuideStart() override;
};

class GuideCameraAction final : public GuideAction
{
public:
    enum class ActionType : int32_t
    {
        DefaultViewEntrance = 0,
    };

    ActionType m_ActionType = ActionType::DefaultViewEntrance;

protected:
    void OnGuideStart() override;
};

class GuideClear final : public GuideAction
{
public:
    enum class ClearType : int32_t
    {
        ClearGuideTimeLine = 0,
    };

    ClearType CType = ClearType::ClearGuideTimeLine;

protected:
    void OnGuideStart() override;
};

class GuideDeviceVibration final : public GuideAction
{
public:
    Ptr<QEL::VibrationScheme> VibrationScheme;

protected:
    void OnGuideStart() override;
};

/// Moves the camera onto the blackboard's entity and back.
class GuideFocusToEntity final : public GuideAction
{
public:
    void OnEnd() override;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override;

private:
    int64_t m_FocusEntity = 0;
    CameraModeType m_LastCameraModeType = CameraModeType::CityMap;
    bool m_FocusCompleted = false;
    bool m_FocusStarted = false;
};

/// Plays one part of the guide's timeline and runs until that part has ended.
class GuidePlayTimeline final : public GuideAction
{
public:
    int32_t TimeLineDisplayId = 0;
    int32_t TimeLinePartId = 0;

    void OnEnd() override;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override { return m_State; }

private:
    engine::TaskStatus m_State = engine::TaskStatus::Running;
    engine::Disposable m_Dis;
};

} // namespace Q7::ScriptGame::Guide
