#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/Fwd.h"

#include <string>
#include <vector>

namespace ZUB {

/// The Java sides of the payment channels on a desktop: the channel SDK's pay methods, Flexion's wrapper, PayPal's
/// bridge and WeChat's web checkout, in the classes and methods that their proxies call. They answer on the Java
/// side's thread. A test tells them what the next purchase does. For any thread.
class DesktopPayChannels
{
public:
    enum class Outcome
    {
        Accept,
        Cancel,
        Fail,
    };

    /// Adds the pay methods to the channel's singleton and registers the other classes. Later calls give the same.
    static DesktopPayChannels& Install(const JavaObject& channel);
    static DesktopPayChannels& I();

    /// Forgets what tests told and what the channels were asked, but not the registration.
    void Reset();
    /// Flexion signs its receipts with this key, which the pay service of the sandbox checks.
    void SetSigningKey(std::string key);
    /// What every purchase does until told otherwise.
    void SetOutcome(Outcome outcome);
    /// What PayPal's bridge answers to its set-up.
    void SetPaypalInitResult(bool isSucceeded);
    /// Keeps the channel's next purchase until `ReleaseHeldBuy`.
    void HoldNextBuy();
    void ReleaseHeldBuy();

    /// The fields of the channel's last order bean, such as "Amount" and "Count".
    JavaObject LastOrder() const;
    /// What the channel and Flexion were asked to consume.
    std::vector<std::string> Consumed() const;
    /// The request texts that PayPal's bridge received.
    std::vector<std::string> PaypalRequests() const;
};

} // namespace ZUB
