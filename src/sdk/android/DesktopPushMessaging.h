#pragma once

#include "sdk/Fwd.h"

#include <string>
#include <utility>
#include <vector>

namespace ZUB {

/// The push-messaging client on a desktop, behind the Java bridge, in the class that `JavaPushClient` calls. It
/// answers on the Java side's thread, as the client does. A test hands it a token, changes the token, and delivers
/// messages. For any thread.
///
/// A desktop has no push service: until a test switches it on, no client is installed and the push proxy says so.
class DesktopPushMessaging
{
public:
    using Data = std::vector<std::pair<std::string, std::string>>;

    /// Registers the class. Later calls give the same stand-in.
    static DesktopPushMessaging& Install();
    static DesktopPushMessaging& I();

    /// Installs the client that calls the class, or takes it away again.
    void SetAvailable(bool isAvailable);
    /// The token that the client hands out from now on, without telling anyone.
    void SetToken(std::string token);
    /// A new token, which every subscriber hears of, as when the service renews it.
    void RefreshToken(std::string token);
    /// A message, which every subscriber receives; its values go as the service sends them, in Base64.
    void Deliver(const Data& data);

    std::string Token() const;
    /// How many listeners have subscribed since the last reset.
    int Subscriptions() const;

    /// Forgets the listeners and the token, and is not available again.
    void Reset();
};

} // namespace ZUB
