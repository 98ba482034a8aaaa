#pragma once

#include "base/math/Rect.h"
#include "base/object/Callback.h"
#include "engine/host/Screen.h"
#include "engine/platform/Device.h"
#include "engine/platform/Product.h"
#include "sdk/device/RenderQuality.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZUB {

enum class AndroidScreenAngle
{
    Angle_0,
    Angle_90,
    Angle_180,
    Angle_270,
};

/// All that the SDK and the game report about the device and the application. What cannot be had is "" or -1; only
/// `GetUDID` can throw. The ids and the screen are for the main thread, the rest for any.
class Foundation
{
public:
    using GoogleAdvertisingIDResponse = Action<const std::string&>;
    using PushInstanceResponse = Action<const std::string&>;
    using OpenUUIDsResponse = Action<const std::vector<std::string>&>;

    // The device id: see VXOpenUDID.
    static void Init(bool judgetADID, bool useAndroidID, const Action<bool>& callback);
    static std::string GetUDID();
    static void SetUdidExceptionEnable(bool enable);

    static RuntimePlatform Platform() { return Product::kPlatform; }
    static std::string PlatformName();
    static std::string BundleIdentifier() { return Product::Current().Identifier; }
    static std::string AppVersion() { return Product::Current().Version; }
    static std::string OSVersion();
    static std::string DeviceName() { return Device::Profile().Name; }
    static std::string GetDeviceModel() { return Device::Profile().Model; }
    static std::string GetOperatingSystem() { return Device::Profile().OperatingSystem; }
    static std::string GetAndroidManufacturer() { return Device::Profile().Manufacturer; }
    static std::string AndroidID();
    static std::string GetURLScheme();
    static std::string LocaleCountryCode() { return Device::Profile().Country; }
    /// ISO 639-1; "en" for an unknown language.
    static std::string LocaleLanguageCode();
    /// One JSON object of texts that describes the hardware and the network.
    static std::string DeviceInfo();

    // The services have fields for these, but they are not collected.
    static std::string IOSAdvertisingID() { return {}; }
    static std::string IOSVendorID() { return {}; }
    static std::string MobileSerialNumber() { return {}; }
    static std::string MACAddress() { return {}; }
    static float Latitude() { return kNoLocation; }
    static float Longitude() { return kNoLocation; }
    static float Altitude() { return kNoLocation; }

    static NetworkReachability CurrentNetworkReachability() { return Device::Reachability(); }
    /// "wifi", "wwan" or "".
    static std::string CurrentNetworkName();
    /// "WIFI", "NoNetwork" or the number of the mobile network's kind.
    static std::string GetNetworkState();

    // An id is "" until it is known; asking starts the request. A second request while one is pending gives false.
    static std::string GoogleAdvertisingID();
    static bool RequestGoogleAdvertisingIDAsync(GoogleAdvertisingIDResponse response);
    static std::string PushInstanceID();
    static bool RequestPushInstanceIDAsync(PushInstanceResponse response);
    /// Forgets the two ids and their requests.
    static void Reset();

    static bool IsPlayServicesAvailable();
    static void ProhibitGooglePlay(bool flag);
    /// One element: the Android id.
    static std::vector<std::string> OpenUUIDs();
    static bool RequestOpenUUIDs(const OpenUUIDsResponse& response);

    // Megabytes.
    static int64_t GetMemorySize();
    static int64_t GetUnusedMemory();
    static int GetCurrentAppUsedMemory();
    static double GetBattery();
    static int GetBatteryStatus();
    static double GetBatteryTemperature();
    /// The readings of the known sensors, in whatever units they use.
    static std::vector<std::string> GetCPUTemperature();

    static std::string GetProcessorType() { return Device::Profile().ProcessorType; }
    static std::string GetProcessorCount();
    static std::string GetProcessorFrequency();
    static std::string GetGPUName() { return Device::Profile().GraphicsName; }
    static std::string GetGPUType() { return Device::Profile().GraphicsApi; }
    static std::string GetGPUMemorySize();
    static std::string GraphicsDeviceVersion() { return Device::Profile().GraphicsVersion; }
    static RenderQuality GetDefaultQuality();
    static uint32_t DefaultQualityCheckCode();

    static Rect ScreenSafeArea() { return Screen::SafeArea(); }
    static float ScreenSafeAreaMinX() { return ScreenSafeArea().XMin(); }
    static float ScreenSafeAreaMinY() { return ScreenSafeArea().YMin(); }
    static float ScreenSafeAreaMaxX() { return ScreenSafeArea().XMax(); }
    static float ScreenSafeAreaMaxY() { return ScreenSafeArea().YMax(); }
    static int ScreenWidth() { return Screen::Width(); }
    static int ScreenHeight() { return Screen::Height(); }
    static ScreenOrientation CurrentScreenOrientation() { return Screen::Orientation(); }
    /// The pixels above the safe area.
    static int GetAndroidStatusBarHeight();
    static AndroidScreenAngle GetAndroidScreenAngle();

private:
    static constexpr float kNoLocation = 9999;
};

} // namespace ZUB
