#pragma once

#include "core/module/SingletonModule.h"
#include "online/Fwd.h"
#include "protocol/messages/Fwd.h"

#include <string>
#include <string_view>

namespace QEL {

/// The game server's notice of where the platform's services are. The sender is `PlatformInfo`.
struct TEventPlatformNtf
{
    Ptr<cspb::PlatformNtf> Data;
};

/// Keeps the addresses and credentials of the platform's services that the game server hands out after log-in, and
/// composes the device's UDID, on which the anonymous account hangs. A module; main thread only.
///
/// The credentials stay in memory: nothing here logs or stores them.
class PlatformInfo final : public SingletonModule<PlatformInfo>
{
public:
    static constexpr std::string_view UdidSuffixKey = "udid_suffix_key";
    static constexpr std::string_view UniversalUdidKey = "universal_udid_key";
    static constexpr std::string_view UdidTail = "@0077";

    void Init() override;
    void DeInit() override;

    void OnPlatformNtf(const Ptr<cspb::PlatformNtf>& ntf);

    /// The SDK's device id, the universal part and the tail; cached. Throws what the SDK's device id throws before
    /// its start-up has finished, and then caches nothing.
    std::string GetUDID();
    /// "@" and the preference "universal_udid_key", or empty.
    static std::string GetUniversalUDID();
    /// Stores the universal part, which yields another device account.
    void SetUniversalUdid(const std::string& udid);
    static std::string GetUdidSuffix();
    void CreateNewUDIDSuffix(const std::string& suffix);

    static std::string GetAndroidID();
    static std::string GetGUID();
    static std::string GetADID();
    static std::string GetGoogleAID();

    // Empty until the first notice; each notice replaces them all.
    std::string ChatAccount;
    std::string ChatPassword;
    std::string ChatUrl;
    std::string ClientID;
    std::string GameID;
    std::string PayToken;
    std::string PayUrl;
    std::string TransUrl;
    std::string FileUrl;

private:
    std::string m_Udid;
};

} // namespace QEL
