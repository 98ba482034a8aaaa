#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>

namespace cspb {
class DayNightNtf;
}

namespace Q7::ScriptGame::Weather {

/// The city's clock. One game day lasts `RealWholeDayTime` real seconds, and the hour follows the server's day
/// notifications unless the clock is taken off the server, set by hand or frozen. It is recomputed every frame from
/// an anchor (a second of the day at a server time), never by summing frame times. Readers poll it. Main thread only.
class DayNightModule final : public SingletonActivableSubModule<DayNightModule>, public IFrameUpdateEvent
{
public:
    static constexpr float MinutesPerHour = 60;
    static constexpr float HoursPerDay = 24;
    /// The day's length when the constants give none.
    static constexpr float kDefaultWholeDayTime = 7200;

    void Init() override;
    void DeInit() override;
    /// Activation starts the clock at the configured start hour.
    void SetActive(bool active) override;
    void Update(float dt) override;

    /// Freezes the clock, or lets it run on from the hour at which it stopped.
    void EnableUpdate(bool enable);
    /// Shows that share of the day now, and runs on from there.
    void SetDayProcess(float process);
    /// Shows the hour, taken modulo 24, now, and runs on from there.
    void SetDayHour(float hour);
    /// With `syncServer` the clock takes the last server notification at once.
    void EnableServerTime(bool enabled, bool syncServer = true);
    void SyncServerDaySecond();
    /// Sets the anchor without recomputing the clock.
    void SyncRealSecond(float second, int64_t syncTs);

    bool UpdateEnabled() const { return m_PauseTS == 0; }
    /// The server time at which the clock stands: the time of the freeze while it is frozen.
    int64_t CurrentTS() const;
    float SyncDuration() const;
    float RealDaySecond() const;

    float RealWholeDayTime = kDefaultWholeDayTime;
    float DayHour = 0;
    float Minutes = 0;
    float DayProcess = 0;
    bool ServerTimeEnabled = true;

private:
    void OnDayNightNtf(const cspb::DayNightNtf& ntf);
    void Anchor(float second, int64_t syncTs);
    void SyncServer();
    void UpdateDayTime();

    float m_ServerDaySecond = -1;
    int64_t m_ServerSyncTs = 0;
    int64_t m_SyncTs = 0;
    float m_RealSecondPoint = 0;
    int64_t m_PauseTS = 0;
};

} // namespace Q7::ScriptGame::Weather
