#pragma once

#include <cstdint>

namespace Q7::ScriptGame::Worker {

/// A logic worker was made; no sender.
struct TEventWorkerCreated
{
    int64_t WorkerId = 0;
};

/// A worker's real state or work type changed; no sender.
struct TEventWorkerServerStateChange
{
    int64_t WorkerId = 0;
    bool FromScheduleStateChange = false;
};

/// A worker became free or busy; no sender.
struct TEventWorkerFreeStateChange
{
    int64_t WorkerId = 0;
    bool IsFree = false;
};

/// A worker's health was updated; no sender.
struct TEventWorkerHealthChange
{
    int64_t WorkerId = 0;
};

/// A health notification has been applied to every worker it named; no sender.
struct TEventWorkerHealthTotalChange
{};

/// The city's hunger and dissatisfaction changed; the sender is the worker model.
struct TEventWorkerSysInfoChange
{};

/// The daily dissatisfaction history arrived; the sender is the worker model.
struct TEventWorkerDailyInfoChange
{};

} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame::City::Event {

/// The city's schedule state changed; no sender.
struct TEventCityScheduleStateChange
{
    int32_t ScheduleState = 0;
};

/// A worker follows the server's state commands again; no sender.
struct TEventOnOpenWorkerListenCmd
{
    int64_t WorkerId = 0;
};

} // namespace Q7::ScriptGame::City::Event
