/*
 * Collects the hardware's figures from the device profile, the battery service and the kernel's
 * sensor files and gives them as the numbers and texts that are reported. Memory and battery share
 * one rule: what cannot be had is logged with the query's name and becomes -1. DeviceInfo joins
 * many of these answers into one JSON text and so rates the quality as well. The one state kept
 * between calls is the check code of the latest rating.
 */
#include "base/files/File.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/Foundation.h"
#include "sdk/util/LogUtil.h"

#include <atomic>
#include <fstream>

namespace ZUB {
namespace {

constexpr const char* kTemperatureSensors[] = {
    "/sys/devices/system/cpu/cpu0/cpufreq/cpu_temp",
    "/sys/devices/system/cpu/cpu0/cpufreq/FakeShmoo_cpu_temp",
    "/sys/class/thermal/thermal_zone1/temp",
    "/sys/class/i2c-adapter/i2c-4/4-004c/temperature",
    "/sys/devices/platform/tegra-i2c.3/i2c-4/4-004c/temperature",
    "/sys/devices/platform/omap/omap_temp_sensor.0/temperature",
    "/sys/devices/platform/tegra_tmon/temp1_input",
    "/sys/kernel/debug/tegra_thermal/temp_tj",
    "/sys/devices/platform/s5p-tmu/temperature",
    "/sys/class/thermal/thermal_zone0/temp",
    "/sys/devices/virtual/thermal/thermal_zone0/temp",
    "/sys/class/hwmon/hwmon0/device/temp1_input",
    "/sys/devices/virtual/thermal/thermal_zone1/temp",
    "/sys/devices/platform/s5p-tmu/curr_temp",
};

// GetDefaultQuality writes this and DefaultQualityCheckCode reads it, on whichever threads they
// are called, hence atomic. It is 0 until the first rating.
std::atomic<uint32_t> latestQualityCheckCode = 0;

int Unavailable(std::string_view query)
{
    SdkError("VXFoundation error : {0} error -> not available", query);
    return -1;
}

// A reading of 0 counts as unknown too: 0 gives -1 and an error in the log, 2048 stays 2048.
int PositiveOrUnavailable(int value, std::string_view query)
{
    return value > 0 ? value : Unavailable(query);
}

template <class T>
T OfBattery(T BatteryState::* member, std::string_view query)
{
    const std::optional<BatteryState> battery = DeviceServices::Current().Battery();
    // Without a reading the -1 of Unavailable takes the field's type, so a double gives -1.0.
    return battery ? (*battery).*member : Unavailable(query);
}

} // namespace

std::string Foundation::DeviceInfo()
{
    const Json info = Json::Object({
        {"model", GetDeviceModel()},
        {"memory", ToString(GetMemorySize())},
        {"os", GetOperatingSystem()},
        {"CPUCou", GetProcessorCount()},
        {"CPUFre", GetProcessorFrequency()},
        {"CPUTyp", GetProcessorType()},
        {"GPUNam", GetGPUName()},
        {"GPUMem", GetGPUMemorySize()},
        {"GPUTyp", GetGPUType()},
        {"GPUVersion", GraphicsDeviceVersion()},
        {"GameDefaultQuality", EnumName(GetDefaultQuality())},
        {"network", GetNetworkState()},
    });
    return info.Dump();
}

int64_t Foundation::GetMemorySize()
{
    return PositiveOrUnavailable(Device::Profile().MemoryMegabytes, "GetMemorySize");
}

int64_t Foundation::GetUnusedMemory()
{
    return PositiveOrUnavailable(Device::AvailableMemoryMegabytes(), "GetUnusedMemory");
}

int Foundation::GetCurrentAppUsedMemory()
{
    return PositiveOrUnavailable(Device::ProcessMemoryMegabytes(), "GetCurrentAppUsedMemory");
}

double Foundation::GetBattery()
{
    return OfBattery(&BatteryState::Level, "GetBattery");
}

int Foundation::GetBatteryStatus()
{
    return OfBattery(&BatteryState::Status, "GetBatteryStatus");
}

double Foundation::GetBatteryTemperature()
{
    return OfBattery(&BatteryState::Celsius, "GetBatteryTemperature");
}

std::vector<std::string> Foundation::GetCPUTemperature()
{
    std::vector<std::string> readings;
    for (const char* path : kTemperatureSensors) {
        std::ifstream sensor(path);
        // A sensor that is absent or may not be read fails here and is passed over, so the result
        // can be empty and does not tell which path gave which reading.
        if (std::string line; std::getline(sensor, line) && !line.empty()) {
            readings.push_back(std::move(line));
        }
    }
    return readings;
}

std::string Foundation::GetProcessorCount()
{
    return ToString(Device::Profile().ProcessorCount);
}

std::string Foundation::GetProcessorFrequency()
{
    return ToString(Device::Profile().ProcessorMegahertz);
}

std::string Foundation::GetGPUMemorySize()
{
    return ToString(Device::Profile().GraphicsMemoryMegabytes);
}

RenderQuality Foundation::GetDefaultQuality()
{
    const QualityRating rating = RateHardware(Device::Profile());
    latestQualityCheckCode = rating.CheckCode;
    return rating.Quality;
}

uint32_t Foundation::DefaultQualityCheckCode()
{
    return latestQualityCheckCode;
}

int Foundation::GetAndroidStatusBarHeight()
{
    // Heights are counted from the bottom: on a screen 2400 high whose area ends at 2310, 90
    // pixels remain above. The cast drops a fraction, so 2310.6 gives 90 as well.
    return ScreenHeight() - static_cast<int>(ScreenSafeArea().YMax());
}

AndroidScreenAngle Foundation::GetAndroidScreenAngle()
{
    switch (CurrentScreenOrientation()) {
    case ScreenOrientation::LandscapeLeft:
        return AndroidScreenAngle::Angle_90;
    case ScreenOrientation::PortraitUpsideDown:
        return AndroidScreenAngle::Angle_180;
    case ScreenOrientation::LandscapeRight:
        return AndroidScreenAngle::Angle_270;
    // Portrait and every orientation not named above count as not turned.
    default:
        return AndroidScreenAngle::Angle_0;
    }
}

} // namespace ZUB
