#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Callback.h"
#include "online/outside/OutsideSdk.h"

#include <optional>
#include <string>

namespace QEL {

/// What the game uses of the social network's SDK: app events and link sharing. Main thread.
class FacebookSdk : public OutsideSdk<FacebookSdk>
{
public:
    using Parameters = OrderedMap<std::string, std::string>;

    virtual ~FacebookSdk() = default;

    virtual bool IsInitialized() const = 0;
    /// Calls back once the SDK is ready.
    virtual void Init(Action<> onInitialized) = 0;
    /// The app's id at the network and the version of its graph interface, once initialised.
    virtual std::string AppId() const = 0;
    virtual std::string GraphApiVersion() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const Parameters& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const Parameters& parameters) = 0;
    /// The answer only gives the post's id, or an error.
    virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description) = 0;
};

} // namespace QEL
