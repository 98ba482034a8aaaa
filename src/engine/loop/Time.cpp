#include "engine/loop/Time.h"

#include "base/time/Clock.h"

#include <algorithm>

namespace engine {
namespace {

float g_DeltaTime = 0;
float g_UnscaledDeltaTime = 0;
double g_ScaledTime = 0;
double g_UnscaledTime = 0;
int g_FrameCount = 0;
float g_TimeScale = 1;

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
    static const TimeSpan start = Clock::Steady();
    return (Clock::Steady() - start).TotalSeconds();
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
}

} // namespace engine
