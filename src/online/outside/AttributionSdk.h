#pragma once

#include "base/containers/OrderedMap.h"
#include "online/outside/OutsideSdk.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace QEL {

/// What the attribution service reports about the install. "empty" stands for no value.
struct AttributionInfo
{
    std::string adid = "empty";
    std::string network = "empty";
    std::string adgroup = "empty";
    std::string campaign = "empty";
    std::string creative = "empty";
    std::string clickLabel = "empty";
    std::string trackerName = "empty";
    std::string trackerToken = "empty";

    bool operator==(const AttributionInfo&) const = default;
};

/// What the game uses of the attribution service's SDK. Main thread, but for the attribution callback, which may
/// come on any thread.
class AttributionSdk : public OutsideSdk<AttributionSdk>
{
public:
    struct Config
    {
        std::string AppToken;
        bool IsSandbox = false;
        bool IsVerbose = false;
        /// The secret's id, then four numbers.
        std::optional<std::array<int64_t, 5>> AppSecret;
        bool SendInBackground = true;
    };

    struct Event
    {
        std::string Token;
        std::optional<double> RevenueUsd;
        OrderedMap<std::string, std::string> CallbackParameters;
    };

    virtual ~AttributionSdk() = default;

    virtual void Start(const Config& config, std::function<void(const AttributionInfo&)> onAttribution) = 0;
    virtual void TrackEvent(const Event& event) = 0;
    virtual void AddSessionPartnerParameter(const std::string& key, const std::string& value) = 0;
    virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
    virtual void RemoveSessionPartnerParameter(const std::string& key) = 0;
    virtual void RemoveSessionCallbackParameter(const std::string& key) = 0;
    virtual void ResetSessionPartnerParameters() = 0;
    virtual void ResetSessionCallbackParameters() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    virtual std::string GetAdid() = 0;
    /// The push service's token of the device.
    virtual void SetDeviceToken(const std::string& token) = 0;
};

} // namespace QEL
