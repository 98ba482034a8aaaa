#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <string>
#include <string_view>

namespace ZUB {

/// The paths, texts and state that several of the SDK's services share. Main thread.
class GlobalUtil
{
public:
    static std::string sGplayCompletePaymentPath() { return InProfile("ZUB_GPLAY_PATH"); }
    static std::string sHmsCompletePaymentPath() { return InProfile("ZUB_HMS_PATH"); }
    static std::string sChannelCompletePaymentPath() { return InProfile("ZUB_CHANNEL_PATH"); }
    static std::string sPayOrderListPath() { return InProfile("K8Z_ZUB_ORDER_LIST"); }
    static std::string sLogInfoPath() { return InProfile("K8Z_LOG_INFO_LIST"); }

    /// Ends every text that is signed for the log collector.
    static const std::string& sLogSecretKey();

    static constexpr const char* sGoogleServiceNotAvailable = "Google Service Not Available";
    static constexpr const char* sGoogleServiceDisconnected = "Service connection is disconnected";
    static constexpr const char* sApiRequestInProgress = "current api request is in progress";
    static constexpr const char* sAnonymousNotMatched = "Not matched";
    static constexpr int GOOGLE_SERVICE_CONNECT_RETRY_MAX = 3;

    /// The bearer token of character requests. It outlasts a log-out.
    static inline std::string sCharacterJwtToken;
    /// `Foundation::DeviceInfo()` as it was at start-up.
    static inline std::string sDeviceInfo;
    static inline bool sGooglePlayServiceCheck = false;
    /// Unix milliseconds of the latest accepted call, by name.
    static inline OrderedMap<std::string, int64_t> sApiInvokedTimeCache;

    /// Puts the state back to that of a new process.
    static void Reset();

private:
    static std::string InProfile(std::string_view name);
};

} // namespace ZUB
