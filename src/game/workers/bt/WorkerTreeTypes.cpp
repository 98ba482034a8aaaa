/*
 * Registers the worker nodes, their enums and one animation component with the engine's reflection
 * under string names. RegisterWorkerTreeTypes is the entry point: it runs the enum, action and
 * condition helpers in turn and then adds the component. Each Reflect call gives a type and its
 * base and lists fields the type adds itself, while an inherited one such as WorkerId is
 * registered on the base. Only the pairs written here tie a string to its member, so a new field
 * or enum value needs its own entry.
 */
#include "game/workers/bt/WorkerTreeTypes.h"

#include "core/vibration/VibrationScheme.h"
#include "engine/reflect/Reflect.h"
#include "engine/trees/ReflectShared.h"
#include "game/workers/bt/WorkerAction.h"
#include "game/workers/bt/WorkerCondition.h"
#include "game/workers/bt/WorkerLineUp.h"
#include "game/workers/render/WorkerRender.h"

namespace Q7::ScriptGame::Worker {
namespace {

using engine::Reflect;
using engine::ReflectEnum;

// Pairs enum values with names typed by hand. The compiler doesn't notice when an enum gains a
// value and its entry is left out, nor when a name is paired with the wrong value, so both lists
// have to be kept in step.
void RegisterEnums()
{
    // CheckWorkerActionState compares one of these for equality. WorkerLineUp treats None, Idle
    // and InHome alike, as states in which a worker is free to take its next step.
    ReflectEnum<WorkerActionState>("WorkerActionState", {{"None", WorkerActionState::None},
                                                         {"Idle", WorkerActionState::Idle},
                                                         {"Relax", WorkerActionState::Relax},
                                                         {"Move", WorkerActionState::Move},
                                                         {"Loading", WorkerActionState::Loading},
                                                         {"Unload", WorkerActionState::Unload},
                                                         {"Knock", WorkerActionState::Knock},
                                                         {"KnockStand", WorkerActionState::KnockStand},
                                                         {"Collection", WorkerActionState::Collection},
                                                         {"Diving", WorkerActionState::Diving},
                                                         {"Debarkation", WorkerActionState::Debarkation},
                                                         {"OutOfHome", WorkerActionState::OutOfHome},
                                                         {"InHome", WorkerActionState::InHome},
                                                         {"TakeFood", WorkerActionState::TakeFood},
                                                         {"Sleep", WorkerActionState::Sleep},
                                                         {"WakeUp", WorkerActionState::WakeUp},
                                                         {"SeekHelp", WorkerActionState::SeekHelp},
                                                         {"Rescue", WorkerActionState::Rescue},
                                                         {"Cooking", WorkerActionState::Cooking}});
    // These are tested as flags, not for equality: a compare state of InWater and HoldFood
    // together holds only while the worker has both, whatever else is set. HoldFood is also what
    // lets WorkerLineUp succeed.
    ReflectEnum<WorkerEnvState>("WorkerEnvState", {{"None", WorkerEnvState::None},
                                                   {"InWater", WorkerEnvState::InWater},
                                                   {"Transit", WorkerEnvState::Transit},
                                                   {"OnWalking", WorkerEnvState::OnWalking},
                                                   {"HoldFood", WorkerEnvState::HoldFood},
                                                   {"InStormGame", WorkerEnvState::InStormGame}});
    ReflectEnum<JobStepState>(
        "JobStepState",
        {{"None", JobStepState::None}, {"GoWorking", JobStepState::GoWorking}, {"Working", JobStepState::Working}});
    // CheckWorkerCmdSource compares for equality, so one node asks for one source. Accepting both
    // Client and Server takes two nodes.
    ReflectEnum<CommandSource>(
        "CommandSource",
        {{"Player", CommandSource::Player}, {"Client", CommandSource::Client}, {"Server", CommandSource::Server}});
    // Some of these names, such as WorkerEnvState, repeat the name of an enum type registered
    // above. Here they are plain values of WorkerFilterType that say what to filter by.
    ReflectEnum<WorkerFilterType>("WorkerFilterType", {{"AllWorkers", WorkerFilterType::AllWorkers},
                                                       {"Wendy", WorkerFilterType::Wendy},
                                                       {"Hans", WorkerFilterType::Hans},
                                                       {"WorkerEnvState", WorkerFilterType::WorkerEnvState},
                                                       {"WorkerLifeState", WorkerFilterType::WorkerLifeState},
                                                       {"WorkerActionState", WorkerFilterType::WorkerActionState},
                                                       {"WorkerJobState", WorkerFilterType::WorkerJobState}});
    // WorkerLineUp has no field for this choice: it passes the meal cost map to the path search
    // directly in code.
    ReflectEnum<FindPathCostMapType>("FindPathCostMapType", {{"Normal", FindPathCostMapType::Normal},
                                                             {"Soft", FindPathCostMapType::Soft},
                                                             {"Hard", FindPathCostMapType::Hard},
                                                             {"Canteen", FindPathCostMapType::Canteen},
                                                             {"Meal", FindPathCostMapType::Meal}});
    using City::CityEntityState;
    // Registered without its City namespace. CheckBuildState uses this enum twice, for its main
    // state and for the list of extra states.
    ReflectEnum<CityEntityState>("CityEntityState", {{"None", CityEntityState::None},
                                                     {"Placing", CityEntityState::Placing},
                                                     {"WorkerPreparing", CityEntityState::WorkerPreparing},
                                                     {"ReadyToBuild", CityEntityState::ReadyToBuild},
                                                     {"Build", CityEntityState::Build},
                                                     {"Upgrading", CityEntityState::Upgrading},
                                                     {"Destroying", CityEntityState::Destroying},
                                                     {"Damaged", CityEntityState::Damaged},
                                                     {"Normal", CityEntityState::Normal},
                                                     {"InOperation", CityEntityState::InOperation},
                                                     {"UpgradePreparing", CityEntityState::UpgradePreparing},
                                                     {"UpgradeReady", CityEntityState::UpgradeReady},
                                                     {"RepairPrepare", CityEntityState::RepairPrepare},
                                                     {"RepairReady", CityEntityState::RepairReady},
                                                     {"Repairing", CityEntityState::Repairing}});
    // Several node classes nest an enum called ActionNodeType. The class name in front keeps the
    // registered names apart, since a bare "ActionNodeType" would be the same string for each.
    ReflectEnum<WorkerMove::ActionNodeType>("WorkerMove.ActionNodeType",
                                            {{"ToEntity", WorkerMove::ActionNodeType::ToEntity},
                                             {"ToBuildOutSide", WorkerMove::ActionNodeType::ToBuildOutSide},
                                             {"RunOneBlockToBuild", WorkerMove::ActionNodeType::RunOneBlockToBuild},
                                             {"ToCanteenEntrance", WorkerMove::ActionNodeType::ToCanteenEntrance},
                                             {"ToRandomEmpty", WorkerMove::ActionNodeType::ToRandomEmpty}});
    using Request = WorkerRequest::ActionNodeType;
    // Request is only a local shorthand; the registered name spells out the owning class in full.
    ReflectEnum<Request>("WorkerRequest.ActionNodeType",
                         {{"RequestBuildReady", Request::RequestBuildReady},
                          {"RequestBuildBuild", Request::RequestBuildBuild},
                          {"RequestGather", Request::RequestGather},
                          {"RequestArriveInteraction", Request::RequestArriveInteraction},
                          {"ClientRequestArriveBuild", Request::ClientRequestArriveBuild},
                          {"ClientRequestLeaveBuild", Request::ClientRequestLeaveBuild}});
    using Position = GetBuildPosition::ActionNodeType;
    // Each name here has its case in GetBuildPosition::Position(). A new kind needs both an entry
    // here and a case there, or the lookup throws and the node fails.
    ReflectEnum<Position>("GetBuildPosition.ActionNodeType", {{"EntityPos", Position::EntityPos},
                                                              {"RandomEmptyPos", Position::RandomEmptyPos},
                                                              {"RandomEmptyPosNear", Position::RandomEmptyPosNear},
                                                              {"DoorPos", Position::DoorPos}});
    // A single value so far. A further one also needs a case in
    // WorkerConditionList::CheckCondition, which otherwise returns false.
    ReflectEnum<WorkerConditionList::ConditionType>(
        "WorkerConditionList.ConditionType",
        {{"IsMainInteractionWorker", WorkerConditionList::ConditionType::IsMainInteractionWorker}});
}

// Registers WorkerAction first and then the nodes built on it. Those that name CustomAction as
// their base instead stand outside that branch and don't get the WorkerId field registered on
// WorkerAction.
void RegisterActions()
{
    // The one registration of WorkerId for the actions; the types below that name WorkerAction as
    // their base don't repeat it.
    Reflect<WorkerAction, CustomAction>("WorkerAction").Field("WorkerId", &WorkerAction::WorkerId);
    // The registered field name drops the m_ prefix of the member. The string and the member are
    // independent, so renaming the member in C++ leaves the registered name as it is.
    Reflect<WorkerMove, WorkerAction>("WorkerMove")
        .Field("TargetEntityId", &WorkerMove::TargetEntityId)
        .Field("ActionNodeType", &WorkerMove::m_ActionNodeType);
    Reflect<WorkerMoveAlong, WorkerAction>("WorkerMoveAlong")
        .Field("MoveTargetPos", &WorkerMoveAlong::MoveTargetPos)
        .Field("LookTargetPos", &WorkerMoveAlong::LookTargetPos)
        .Field("IsWalk", &WorkerMoveAlong::IsWalk)
        .Field("IsFlash", &WorkerMoveAlong::IsFlash)
        .Field("CostMapType", &WorkerMoveAlong::CostMapType);
    Reflect<WorkerBuild, WorkerAction>("WorkerBuild")
        .Field("TargetBuildId", &WorkerBuild::TargetBuildId)
        .Field("KnockTotalTime", &WorkerBuild::KnockTotalTime);
    Reflect<WorkerBuildInteraction, WorkerAction>("WorkerBuildInteraction")
        .Field("TargetEntityId", &WorkerBuildInteraction::TargetEntityId)
        .Field("ExitInteraction", &WorkerBuildInteraction::ExitInteraction)
        .Field("InfoIndex", &WorkerBuildInteraction::InfoIndex);
    Reflect<WorkerRequest, WorkerAction>("WorkerRequest")
        .Field("TargetEntityId", &WorkerRequest::TargetEntityId)
        .Field("ActionNodeType", &WorkerRequest::m_ActionNodeType);
    // "WorkerAction" is a field name here, though the same string names the base type above. One
    // is passed to Field and the other to Reflect.
    Reflect<WorkerWork, WorkerAction>("WorkerWork")
        .Field("WorkerActionId", &WorkerWork::WorkerActionId)
        .Field("WorkerAction", &WorkerWork::WorkerAction);
    // JobStepState is likewise both a field name here and the name of an enum registered in
    // RegisterEnums.
    Reflect<WorkerJobStepEvent, WorkerAction>("WorkerJobStepEvent")
        .Field("TargetId", &WorkerJobStepEvent::TargetId)
        .Field("JobStepState", &WorkerJobStepEvent::JobStepState);
    // Built on CustomAction, so no WorkerId is registered for it; it has a FilterType field, as
    // SwitchWorkerBubble does.
    Reflect<WorkerBubbleDialogAction, CustomAction>("WorkerBubbleDialogAction")
        .Field("FilterType", &WorkerBubbleDialogAction::FilterType)
        .Field("WorkerCount", &WorkerBubbleDialogAction::WorkerCount)
        .Field("DialogDurationMs", &WorkerBubbleDialogAction::DialogDurationMs)
        .Field("TalkContents", &WorkerBubbleDialogAction::TalkContents)
        .Field("FinishImmediately", &WorkerBubbleDialogAction::FinishImmediately);
    Reflect<CustomWeatherAction, CustomAction>("CustomWeatherAction")
        .Field("SyncServerWeather", &CustomWeatherAction::SyncServerWeather)
        .Field("SyncServerDayNight", &CustomWeatherAction::SyncServerDayNight)
        .Field("Weather", &CustomWeatherAction::Weather)
        .Field("DayNightHour", &CustomWeatherAction::DayNightHour)
        .Field("EnableDayNightUpdate", &CustomWeatherAction::EnableDayNightUpdate);
    // Only the shared indexes are registered; the places last walked to, the old seat and the
    // timer remain private. An index of 0 or more supplied by the tree makes OnCustomStart keep
    // that place and skip asking the canteen for one.
    Reflect<WorkerLineUp, WorkerAction>("WorkerLineUp")
        .Field("CanteenQueueIndex", &WorkerLineUp::CanteenQueueIndex)
        .Field("CanteenSeatIndex", &WorkerLineUp::CanteenSeatIndex)
        .Field("CanteenTicketsIndex", &WorkerLineUp::CanteenTicketsIndex);
}

// Holds more than conditions: the position, camera, vibration and bubble nodes declared beside
// them are registered here too, with CustomAction as their base.
void RegisterConditions()
{
    // CheckCondition is pure virtual, so this type can't be created itself. It is registered to
    // give the worker tests below their base and their WorkerId.
    Reflect<WorkerCondition, CustomConditional>("WorkerCondition").Field("WorkerId", &WorkerCondition::WorkerId);
    // Left at its default of None, the compare state matches a worker whose action state is None;
    // it doesn't mean that any state will do.
    Reflect<CheckWorkerActionState, WorkerCondition>("CheckWorkerActionState")
        .Field("CompareState", &CheckWorkerActionState::m_CompareState);
    // The same field name as in the test above, but with the opposite default: None asks for no
    // flag here, so it holds for any worker that is found.
    Reflect<CheckWorkerEnvState, WorkerCondition>("CheckWorkerEnvState")
        .Field("CompareState", &CheckWorkerEnvState::m_CompareState);
    Reflect<CheckWorkerCmdSource, WorkerCondition>("CheckWorkerCmdSource")
        .Field("CmdSource", &CheckWorkerCmdSource::CmdSource);
    Reflect<CheckWorkerPosInBuildRange, WorkerCondition>("CheckWorkerPosInBuildRange")
        .Field("TargetEntityId", &CheckWorkerPosInBuildRange::m_TargetEntityId);
    // TargetEntityId is read by the IsMainInteractionWorker case, as the unit whose allotted
    // workers are fetched.
    Reflect<WorkerConditionList, WorkerCondition>("WorkerConditionList")
        .Field("TargetEntityId", &WorkerConditionList::TargetEntityId)
        .Field("ConditionType", &WorkerConditionList::m_ConditionType);
    // Built on CustomConditional directly, because it tests a building and needs no worker.
    Reflect<CheckBuildState, CustomConditional>("CheckBuildState")
        .Field("TargetBuildId", &CheckBuildState::TargetBuildId)
        .Field("BuildState", &CheckBuildState::BuildState)
        .Field("BuildStateExt", &CheckBuildState::BuildStateExt);
    // SetPosition is the output, written at each successful update, and the other fields are
    // inputs. Radius is read only for RandomEmptyPosNear; the other kinds ignore it.
    Reflect<GetBuildPosition, CustomAction>("GetBuildPosition")
        .Field("TargetBuildId", &GetBuildPosition::TargetBuildId)
        .Field("SetPosition", &GetBuildPosition::SetPosition)
        .Field("ActionNodeType", &GetBuildPosition::m_ActionNodeType)
        .Field("Radius", &GetBuildPosition::Radius);
    // CustomCurve is used only when CurveShape is Custom. Duration sets both the length of the
    // shake and how long the node stays Running.
    Reflect<CameraShakeAction, CustomAction>("CameraShakeAction")
        .Field("Duration", &CameraShakeAction::Duration)
        .Field("CurveShape", &CameraShakeAction::CurveShape)
        .Field("CustomCurve", &CameraShakeAction::CustomCurve)
        .Field("ShakeVec", &CameraShakeAction::ShakeVec);
    // The scheme may be left unset, in which case starting the node plays nothing.
    Reflect<DeviceVibration, CustomAction>("DeviceVibration")
        .Field("VibrationScheme", &DeviceVibration::VibrationScheme);
    // IsHide defaults to false and FilterType to AllWorkers, so a node with neither set shows the
    // bubbles of all workers.
    Reflect<SwitchWorkerBubble, CustomAction>("SwitchWorkerBubble")
        .Field("FilterType", &SwitchWorkerBubble::FilterType)
        .Field("IsHide", &SwitchWorkerBubble::IsHide);
    // It has no filter: the node goes through the city's entities and picks those of an
    // interaction type that have a bubble.
    Reflect<SwitchInteractUnitBubble, CustomAction>("SwitchInteractUnitBubble")
        .Field("IsHide", &SwitchInteractUnitBubble::IsHide);
}

} // namespace

// Makes the worker types known to reflection. The helpers above sit in an unnamed namespace, so
// other sources can reach them only through this call.
void RegisterWorkerTreeTypes()
{
    RegisterEnums();
    RegisterActions();
    RegisterConditions();
    // Unlike the nodes, this is a component, and it registers methods instead of fields, which
    // makes its event handlers available by name. Renaming a handler in C++ must keep the string
    // if existing uses of that name are to go on working.
    Reflect<AnimationEventTrigger, engine::Component>("AnimationEventTrigger")
        .Method("AudioEvent", &AnimationEventTrigger::AudioEvent)
        .Method("EffectEvent", &AnimationEventTrigger::EffectEvent)
        .Method("EffectRemoveEvent", &AnimationEventTrigger::EffectRemoveEvent);
}

} // namespace Q7::ScriptGame::Worker
