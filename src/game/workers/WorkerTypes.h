#pragma once

#include "base/text/EnumNames.h"

#include <cstdint>

namespace Q7::ScriptGame::Worker {

/// What a worker's body is doing at this moment; one at a time. A finished action returns to `None`.
enum class WorkerActionState : int32_t
{
    None = 0,
    Idle = 1,
    Relax = 2,
    Move = 3,
    Loading = 4,
    Unload = 5,
    Knock = 6,
    KnockStand = 7,
    Collection = 8,
    Diving = 9,
    Debarkation = 10,
    OutOfHome = 11,
    InHome = 12,
    TakeFood = 13,
    Sleep = 14,
    WakeUp = 15,
    SeekHelp = 16,
    Rescue = 17,
    Cooking = 18,
};
ENUM_NAMES(WorkerActionState, None, Idle, Relax, Move, Loading, Unload, Knock, KnockStand, Collection, Diving,
           Debarkation, OutOfHome, InHome, TakeFood, Sleep, WakeUp, SeekHelp, Rescue, Cooking)

/// What surrounds and burdens a worker: flags.
enum class WorkerEnvState : int32_t
{
    None = 0,
    InWater = 1,
    /// Carrying goods.
    Transit = 2,
    /// Walking instead of running.
    OnWalking = 4,
    HoldFood = 8,
    InStormGame = 16,
};

/// Flags.
enum class WorkerLifeState : int32_t
{
    None = 0,
    /// Has eaten.
    Full = 1,
    /// Declared only: sickness is the server's recovery period.
    Sick = 2,
};

constexpr WorkerEnvState operator|(WorkerEnvState a, WorkerEnvState b)
{
    return static_cast<WorkerEnvState>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr WorkerLifeState operator|(WorkerLifeState a, WorkerLifeState b)
{
    return static_cast<WorkerLifeState>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
/// Whether `state` holds every flag of `mask`; an empty mask is held by every state.
constexpr bool HasFlags(WorkerEnvState state, WorkerEnvState mask)
{
    return (static_cast<int32_t>(state) & static_cast<int32_t>(mask)) == static_cast<int32_t>(mask);
}
constexpr bool HasFlags(WorkerLifeState state, WorkerLifeState mask)
{
    return (static_cast<int32_t>(state) & static_cast<int32_t>(mask)) == static_cast<int32_t>(mask);
}

/// What a worker is working at; single bits, one at a time.
enum class WorkerJobState : int32_t
{
    /// The last job ended by itself.
    None = 0,
    /// No job and no AI: a new worker, or one the tutorial took over.
    Free = 1,
    Gather = 2,
    Build = 4,
    Meal = 8,
    Sleeping = 16,
    Rest = 32,
    BackUnload = 64,
    SeekHelp = 128,
    Rescue = 256,
    BuildInteraction = 512,
    EnterHouse = 1024,
    Repair = 2048,
};
ENUM_NAMES(WorkerJobState, None, Free, Gather, Build, Meal, Sleeping, Rest, BackUnload, SeekHelp, Rescue,
           BuildInteraction, EnterHouse, Repair)

/// The step that a tree-driven job has reached.
enum class JobStepState : int32_t
{
    None = 0,
    GoWorking = 1,
    Working = 2,
};

/// What a job command tells a worker to do.
enum class CommandType : int32_t
{
    Build = 0,
    Gather = 1,
    Rest = 2,
    Meal = 3,
    Sleeping = 4,
    SeekHelp = 5,
    Rescue = 6,
    EnterHouse = 7,
    BuildInteraction = 8,
    Repair = 9,
};

/// Who gave a command.
enum class CommandSource : int32_t
{
    Player = 0,
    Client = 1,
    Server = 2,
};

struct CommandInfo
{
    int64_t WorkerId = 0;
    CommandType Type = CommandType::Rest;
    CommandSource Source = CommandSource::Server;
};

enum class WorkerFilterType : int32_t
{
    AllWorkers = 0,
    Wendy = 1,
    Hans = 2,
    WorkerEnvState = 3,
    WorkerLifeState = 4,
    WorkerActionState = 5,
    WorkerJobState = 6,
};

/// Picks the path costs of a move along a path, in the order of `ConstWorker`'s first five maps.
enum class FindPathCostMapType : int32_t
{
    Normal = 0,
    Soft = 1,
    Hard = 2,
    Canteen = 3,
    Meal = 4,
};

/// Registers the workers' types by name.
void RegisterWorkerTypes();

const char* ToString(WorkerActionState state);
const char* ToString(WorkerJobState state);
const char* ToString(CommandType type);
const char* ToString(CommandSource source);

} // namespace Q7::ScriptGame::Worker
