#include "sdk/gateway/LogHeartBeat.h"

#include "base/object/Immortal.h"
#include "engine/tasks/Wait.h"
#include "sdk/gateway/SDKGateway.h"
#include "sdk/hub/V3SDKManager.h"

namespace ZUB::LogHeartBeat {
namespace {

constexpr double kIntervalSeconds = 30;

struct State
{
    bool IsStarted = false;
    CancellationSource Timer;
};

Task<> Beat(CancellationToken token)
{
    for (;;) {
        co_await DelayRealTime(kIntervalSeconds, token);
        SDKGateway::SendHeartBeatLog();
    }
}

void SetRunning(bool isRunning)
{
    CancellationSource& timer = Immortal<State>().Timer;
    timer.Cancel();
    if (isRunning) {
        timer = CancellationSource();
        Beat(timer.Token());
    }
}

void OnApplicationPause(const EventArgs& args)
{
    SetRunning(!std::any_cast<bool>(args.at(0)));
}

void OnApplicationQuit(const EventArgs& /*args*/)
{
    SetRunning(false);
}

} // namespace

void Start()
{
    State& state = Immortal<State>();
    if (std::exchange(state.IsStarted, true)) {
        return;
    }
    SetRunning(true);
    V3SDKManager::Instance().RegisterEvent(V3EventType::OnApplicationPause, &OnApplicationPause, &state);
    V3SDKManager::Instance().RegisterEvent(V3EventType::OnApplicationQuit, &OnApplicationQuit, &state);
}

void Reset()
{
    State& state = Immortal<State>();
    state.IsStarted = false;
    SetRunning(false);
    V3SDKManager::Instance().UnregisterListener(&state);
}

} // namespace ZUB::LogHeartBeat
