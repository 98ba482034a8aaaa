#include "game/weather/DayNightModule.h"

#include "config/tables/constants.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/player.h"
#include "script/settings/ClientConfig.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame::Weather {

void DayNightModule::Init()
{
    const auto periodMs = static_cast<float>(XCfg::ConstCommon::I().DayNightPeriodTime());
    RealWholeDayTime = periodMs / 1000 > 0 ? periodMs / 1000 : kDefaultWholeDayTime;
    MessageMgr::RegisterMsg(this, &DayNightModule::OnDayNightNtf);
    EnableUpdate(true);
}

void DayNightModule::DeInit()
{
    MessageMgr::UnregisterMsg(this);
}

void DayNightModule::SetActive(bool active)
{
    m_IsActive = active;
    if (active) {
        const Ptr<ClientConfig> config = SingletonConfig<ClientConfig>::I();
        const float startHour = config ? config->WeatherCfg.StartHour : 0;
        Anchor(startHour / HoursPerDay * RealWholeDayTime, CurrentTS());
    }
}

void DayNightModule::Update(float)
{
    if (m_IsActive) {
        UpdateDayTime();
    }
}

void DayNightModule::EnableUpdate(bool enable)
{
    const int64_t now = GameTime::I().Time();
    if (!enable) {
        if (m_PauseTS == 0) {
            m_PauseTS = now;
        }
        return;
    }
    if (m_PauseTS >= 1) {
        m_SyncTs += now - m_PauseTS;
        m_PauseTS = 0;
    }
}

// Setting the clock by hand anchors at the time at which it stands, so that a frozen clock shows what was set.
void DayNightModule::SetDayProcess(float process)
{
    Anchor(RealWholeDayTime * process, CurrentTS());
}

void DayNightModule::SetDayHour(float hour)
{
    const float wrapped = hour - std::floor(hour / HoursPerDay) * HoursPerDay;
    Anchor(std::clamp(wrapped / HoursPerDay, 0.0f, 1.0f) * RealWholeDayTime, CurrentTS());
}

void DayNightModule::EnableServerTime(bool enabled, bool syncServer)
{
    ServerTimeEnabled = enabled;
    if (enabled && syncServer) {
        SyncServer();
    }
}

void DayNightModule::SyncServerDaySecond()
{
    SyncServer();
}

void DayNightModule::SyncRealSecond(float second, int64_t syncTs)
{
    m_RealSecondPoint = second;
    m_SyncTs = syncTs;
}

int64_t DayNightModule::CurrentTS() const
{
    return m_PauseTS >= 1 ? m_PauseTS : GameTime::I().Time();
}

float DayNightModule::SyncDuration() const
{
    return static_cast<float>(CurrentTS() - m_SyncTs) / 1000;
}

float DayNightModule::RealDaySecond() const
{
    return std::fmod(m_RealSecondPoint + SyncDuration(), RealWholeDayTime);
}

void DayNightModule::OnDayNightNtf(const cspb::DayNightNtf& ntf)
{
    m_ServerDaySecond = static_cast<float>(ntf.curPeriodMs) / 1000;
    m_ServerSyncTs = GameTime::I().Time();
    SyncServer();
}

void DayNightModule::Anchor(float second, int64_t syncTs)
{
    SyncRealSecond(second, syncTs);
    UpdateDayTime();
}

// While frozen the clock stands at its pause time: an anchor taken during the freeze lies as far before the notice's
// arrival as the freeze has lasted, so that resuming shows the server's hour and not one that lags for good.
void DayNightModule::SyncServer()
{
    if (ServerTimeEnabled && m_ServerDaySecond >= 0) {
        Anchor(m_ServerDaySecond, m_ServerSyncTs - (GameTime::I().Time() - CurrentTS()));
    }
}

void DayNightModule::UpdateDayTime()
{
    DayProcess = std::clamp(RealDaySecond() / RealWholeDayTime, 0.0f, 1.0f);
    DayHour = DayProcess * HoursPerDay;
    Minutes = (DayHour - std::floor(DayHour)) * MinutesPerHour;
}

} // namespace Q7::ScriptGame::Weather
