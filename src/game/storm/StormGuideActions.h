#pragma once

#include "engine/tasks/Task.h"
#include "game/guide/nodes/GuideActions.h"

#include <cstdint>

namespace Q7::ScriptGame::StormGame {

/// The tutorial's way into and out of the storm game, and its start, pause and continue.
class GuideEnterStorm final : public Guide::GuideAction
{
public:
    enum class ActionType : int32_t
    {
        EnterStorm = 0,
        ExitStorm = 1,
        StartStormGame = 2,
        PauseGame = 3,
        ContinueGame = 4,
    };

    /// The tutorial's game when 0.
    static constexpr int32_t kDefaultGameId = 20020001;

    ActionType m_ActionType = ActionType::EnterStorm;
    int32_t GameId = 0;

protected:
    void OnGuideStart() override;
    engine::TaskStatus OnGuideUpdate() override { return m_State; }

private:
    engine::Task<> Enter();
    engine::Task<> Exit();
    engine::Task<> Start();

    engine::TaskStatus m_State = engine::TaskStatus::Running;
};

/// The tutorial's cyclone: the storm-coming panels of the HUDs and the exploration map's cyclone.
class GuideOperateCyclone final : public Guide::GuideAction
{
public:
    /// What the step does with the cyclone. The value decides: the first two names are the designers' and each
    /// names the other HUD (see `OnGuideStart`), but the trees are written with them.
    enum class OperateType : int32_t
    {
        ShowHUDCyclone = 0,
        ShowExplorateHUDCyclone = 1,
        ShowCycloneEffect = 2,
        HideHUDCyclone = 3,
        HideExplorateCyclone = 4,
    };

    OperateType Operate = OperateType::ShowHUDCyclone;
    int32_t ConfigId = 0;

protected:
    void OnGuideStart() override;
};

void RegisterStormGuideActions();

} // namespace Q7::ScriptGame::StormGame
