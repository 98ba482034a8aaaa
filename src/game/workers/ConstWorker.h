#pragma once

#include "game/city/path/PathTypes.h"
#include "game/workers/WorkerTypes.h"

#include <string_view>

namespace Q7::ScriptGame::Worker {

/// The workers' speeds (world units a second), durations (seconds), animation and tree names.
namespace ConstWorker {

inline constexpr std::string_view ModuleName = "Worker";

inline constexpr float StormGameMoveSpeedOnGround = 4.0F;
inline constexpr float MoveSpeedOnGround = 2.5F;
inline constexpr float MoveSpeedOnGroundWalk = 0.5F;
inline constexpr float MoveSpeedOnGroundTransit = 2.0F;
inline constexpr float MoveSpeedInWater = 2.0F;
/// Every swim uses `MoveSpeedInWater`; this one is the same.
inline constexpr float MoveSpeedInWaterTransit = 2.0F;
/// Degrees a second.
inline constexpr float RotateSpeed = 270.0F;
inline constexpr float DebarkationTotalTime = 3.0F;
inline constexpr float WakeUpTotalTime = 1.6F;
inline constexpr float DivingSpeed = 1.0F;
inline constexpr float LoadTimeSetting = 1.0F;
inline constexpr float UnloadTimeSetting = 2.5F;
inline constexpr float OutOfHomeDurSetting = 3.1F;
inline constexpr float CanteenPutFoodTimeSetting = 0.5F;
inline constexpr float FullStateDurSetting = 3.0F;

inline constexpr std::string_view AnimationIdle = "idle";
inline constexpr std::string_view AnimationIdle1 = "standby01";
inline constexpr std::string_view AnimationIdle2 = "standby02";
inline constexpr std::string_view AnimationFloat = "float";
inline constexpr std::string_view AnimationRun = "run";
inline constexpr std::string_view AnimationWalk = "walk";
inline constexpr std::string_view AnimationTransport = "transport";
inline constexpr std::string_view AnimationSwim = "swim";
inline constexpr std::string_view AnimationGet = "get";
inline constexpr std::string_view AnimationGetFood = "getfood";
inline constexpr std::string_view AnimationPlace = "place";
inline constexpr std::string_view AnimationKnock = "knock";
inline constexpr std::string_view AnimationStandKnock = "standknock";
inline constexpr std::string_view AnimationCollect = "collect";
inline constexpr std::string_view AnimationDive = "dive";
inline constexpr std::string_view AnimationUp = "up";
inline constexpr std::string_view AnimationBorn = "born";
inline constexpr std::string_view AnimationSleep = "falldown";
inline constexpr std::string_view AnimationWakeUp = "getup";
inline constexpr std::string_view AnimationParaWalkSpeed = "WalkSpeed";
inline constexpr std::string_view AnimationParaUpSpeed = "UpSpeed";

/// The event with which a job tree reports its step.
inline constexpr std::string_view TreeEventJobStepStateChange = "JobStepStateChange";
inline constexpr std::string_view ActNameFormat = "act_worker_{0}_anim";

inline constexpr std::string_view TreeNameWorkerToBoardSleep = "WorkerToBoardSleep";
/// No job starts it.
inline constexpr std::string_view TreeNameWorkerReturnHome = "WorkerReturnHome";
inline constexpr std::string_view TreeNameWorkerGather = "WorkerGather";
inline constexpr std::string_view TreeNameWorkerRescue = "WorkerRescue";
inline constexpr std::string_view TreeNameBuildInteraction = "CommonBuildWorkerInteraction";
inline constexpr std::string_view TreeNameBuildInteractionExit = "CommonBuildWorkerInteractionExit";
inline constexpr std::string_view TreeNameCommonWorkerAction = "CommonWorkerAction";
inline constexpr std::string_view TreeNameWorkerEnterHouse = "WorkerEnterHouse";
inline constexpr std::string_view TreeNameWorkerExitHouse = "WorkerExitHouse";
inline constexpr std::string_view TreeNameWorkerBuild = "WorkerBuild";
inline constexpr std::string_view TreeNameWorkerRepair = "WorkerRepair";
inline constexpr std::string_view TreeNameWorkerMeal = "WorkerMeal";

/// The step costs by path-grid label; -1 keeps walkers off. The city's default map is the normal one.
const City::PathCostMapRef& PathCostMapNormal();
const City::PathCostMapRef& PathCostMapSoft();
/// Idle workers roaming.
const City::PathCostMapRef& PathCostMapHard();
/// The way to the canteen's entrance.
const City::PathCostMapRef& PathCostMapCanteen();
/// The canteen's line.
const City::PathCostMapRef& PathCostMapMeal();
/// The storm game's default.
const City::PathCostMapRef& PathCostMapTryNoWater();
const City::PathCostMapRef& PathCostMapOnlyWater();
/// One of the first five maps.
const City::PathCostMapRef& PathCostMapOf(FindPathCostMapType type);

} // namespace ConstWorker
} // namespace Q7::ScriptGame::Worker
