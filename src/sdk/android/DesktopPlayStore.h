#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZUB {

/// The store's billing library on a desktop, behind the Java bridge, in the classes and methods that the Play proxy
/// calls. It answers on the Java side's thread, as the library does. A test tells it what the next purchase does,
/// which products it sells, and which purchases an earlier run left unconsumed. For any thread.
///
/// Its purchases are signed with a key that the pay service of the sandbox checks; without a key they are unsigned.
class DesktopPlayStore
{
public:
    /// What the next launch of the purchase screen ends in.
    enum class Outcome
    {
        Accept,
        Cancel,
        Fail,
        /// The player chose a way of paying that takes its time: the purchase stays pending until `CompletePending`.
        Pending,
        LoseService,
    };

    struct Product
    {
        std::string Id;
        std::string Type = "inapp";
        std::string FormattedPrice;
        std::string Currency = "USD";
        int64_t Micros = 0;
    };

    static constexpr const char* kPackage = "com.android.billingclient.api.";
    /// The one feature that the proxy asks for.
    static constexpr const char* kFeature = "fff";

    /// Registers the classes. Later calls give the same store.
    static DesktopPlayStore& Install();
    static DesktopPlayStore& I();

    void SetProducts(std::vector<Product> products);
    void SetSigningKey(std::string key);
    /// Each call queues the outcome of one more launch; without one a launch is accepted. `code` is the store's for
    /// `Fail`.
    void SetNextOutcome(Outcome outcome, int code = 6);
    /// Without the service every connection fails.
    void SetAvailable(bool isAvailable);
    void SetFeatureSupported(bool isSupported);
    /// Keeps the owned purchases in this file, so that they outlast the process, as a store's do.
    void SetStateFile(std::string path);

    /// A purchase of an earlier run, paid and not consumed, for the pay service's order `orderId`.
    void HoldPurchase(const std::string& productId, const std::string& orderId,
                      const std::string& obfuscatedAccountId = "");
    /// Pending purchases become paid, and the purchases listener hears of them.
    void CompletePending();

    int Launches() const;
    int Connections() const;
    /// The purchase JSON of what is owned and not consumed.
    std::vector<Json> Owned() const;
    /// The purchase tokens that were consumed, in order.
    std::vector<std::string> Consumed() const;
    /// The purchase tokens that were ever handed out.
    std::vector<std::string> Tokens() const;

    /// Forgets everything but the registration.
    void Reset();
};

} // namespace ZUB
