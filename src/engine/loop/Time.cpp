#include "engine/loop/Time.h"

#include "base/time/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

float g_DeltaTime = 0;
float g_UnscaledDeltaTime = 0;
double g_ScaledTime = 0;
double g_UnscaledTime = 0;
int g_FrameCount = 0;
float g_TimeScale = 1;
// The steady clock's ticks at the first reading of the real time in this run, or none yet.
constexpr int64_t kNoStart = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> g_RealTimeStart = kNoStart;

} // namespace

float Time::DeltaTime()
{
    return g_DeltaTime;
}

float Time::UnscaledDeltaTime()
{
    return g_UnscaledDeltaTime;
}

double Time::ScaledTime()
{
    return g_ScaledTime;
}

double Time::UnscaledTime()
{
    return g_UnscaledTime;
}

double Time::RealTime()
{
    const int64_t now = Clock::Steady().Ticks();
    int64_t start = kNoStart;
    // The first reading of the run is its start; one made on another thread at the same moment takes that one.
    if (g_RealTimeStart.compare_exchange_strong(start, now)) {
        start = now;
    }
    return TimeSpan::FromTicks(now - start).TotalSeconds();
}

int Time::FrameCount()
{
    return g_FrameCount;
}

float Time::TimeScale()
{
    return g_TimeScale;
}

void Time::SetTimeScale(float scale)
{
    g_TimeScale = std::max(scale, 0.0f);
}

void Time::BeginFrame(float unscaledDeltaTime)
{
    g_UnscaledDeltaTime = unscaledDeltaTime;
    g_DeltaTime = unscaledDeltaTime * g_TimeScale;
    g_UnscaledTime += g_UnscaledDeltaTime;
    g_ScaledTime += g_DeltaTime;
    ++g_FrameCount;
}

void Time::Reset()
{
    g_DeltaTime = 0;
    g_UnscaledDeltaTime = 0;
    g_ScaledTime = 0;
    g_UnscaledTime = 0;
    g_FrameCount = 0;
    g_TimeScale = 1;
    g_RealTimeStart = kNoStart;
}

} // namespace engine
