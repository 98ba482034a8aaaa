#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "net/Fwd.h"
#include "net/time/DelayEstimator.h"
#include "net/time/Heartbeat.h"

#include <cstdint>
#include <optional>

namespace cspb {
class HeartBeatAck;
class HeartBeatReq;
} // namespace cspb

namespace QEL {

struct TEventNetEvent;

/// The client's copy of the server's clock, and the heartbeat that sets it while the player is logged in.
/// All times are in milliseconds. Main thread only.
class GameTime final : public SingletonModule<GameTime>, public IFrameUpdateEvent
{
public:
    GameTime();

    void Init() override;
    void DeInit() override;
    void Update(float dt) override;

    /// The server's time since 1970 UTC. It stands still within a frame.
    int64_t Time() const;
    /// The device's wall clock in its own zone.
    int64_t LocalTime() const;
    /// The estimate of the one-way delay.
    double Delay() const { return m_Delay; }

    /// 0 while no pause has been noted; the application root notes none, so a resume reports 0.
    int64_t DurationSinceLastAppPause() const;

    /// Ticks are those of `DateTime`.
    static int64_t ServerTimeToEngineTick(int64_t serverTime);
    static int64_t EngineTickToServerTime(int64_t ticks);

    void OnHeartBeatAck(const cspb::HeartBeatAck& ack);

private:
    void OnNetEvent(const TEventNetEvent& event);
    void HeartBeatStart();
    static void HeartBeatStop();
    void HeartBeatUpdate(float dt);
    void SyncServerTime();

    mutable std::optional<int64_t> m_Time; // this frame's, once asked for
    int64_t m_TimeDiff = 0;                // the server's clock minus the device's
    double m_Delay = 0;
    DelayEstimator m_Estimator;
    Heartbeat m_Heartbeat;
    Ptr<cspb::HeartBeatReq> m_HeartBeatReq; // the one request of every beat
    std::optional<int64_t> m_LocalTimeStampOnLastAppPause;
};

} // namespace QEL
