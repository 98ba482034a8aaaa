#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <memory>
#include <optional>
#include <string>

namespace ZUB {

struct AdvertisingIdentifier
{
    std::string Id;
    bool TrackingEnabled = false;
    std::string Error;
};

struct BatteryState
{
    /// From 0 to 1.
    double Level = 0;
    /// One of Android's battery status constants.
    int Status = 0;
    double Celsius = 0;
};

/// What only a phone and its outside services can tell. This class is the desktop's, which has none of them; a port
/// or a test installs a subclass. Called on the main thread; answers may come on any.
class DeviceServices
{
public:
    static constexpr int kPlayServicesReady = 0;
    static constexpr int kPlayServicesMissing = 1;

    static DeviceServices& Current();
    /// Null puts the desktop's back.
    static void Install(std::shared_ptr<DeviceServices> services);

    virtual ~DeviceServices() = default;

    // These tell whether the request has started; if not, no answer follows.
    virtual bool RequestAdvertisingIdentifier(const Action<const AdvertisingIdentifier&>& /*answer*/) { return false; }
    virtual bool RequestInstallationId(const Action<const std::string&>& /*answer*/) { return false; }

    virtual int PlayServicesState() { return kPlayServicesMissing; }
    virtual bool IsUserResolvable(int /*playServicesState*/) { return false; }
    virtual void ShowPlayServicesDialog(int /*playServicesState*/, int /*requestCode*/) {}

    /// Android's number for the kind of mobile network.
    virtual std::optional<int> CarrierNetworkType() { return std::nullopt; }
    virtual std::optional<BatteryState> Battery() { return std::nullopt; }
    /// The folder that all apps share; empty if there is none.
    virtual std::string ExternalStorageFolder() { return {}; }
};

} // namespace ZUB
