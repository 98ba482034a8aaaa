#pragma once

#include "online/Fwd.h"

#include <string>
#include <string_view>

namespace QEL {

enum class EnvironmentType
{
    None = 0,
    Beta = 1,
    Dev = 2,
    Gold = 3,
};

/// The debug gateways that a developer can choose in place of the entrance's.
enum class GatewayType
{
    empty = 0,
    dev = 1,
    dev2 = 2,
    dev3 = 3,
    beta = 4,
};

/// The application's settings: the environment that the preference "EntranceType" chooses, with its client key and
/// name service from the settings file, the versions, and the developer's choices. Every read goes to the
/// preferences; nothing is cached. Main thread only.
class AppInfos
{
public:
    /// Set by a debug switch of the boot; the analytics services and their log read it.
    static inline bool DebugAnalytics = false;

    static constexpr std::string_view GameID = "q7";
    static constexpr int GameCD = 1088;
    static constexpr std::string_view BuildVersionCode = "6002";
    static constexpr int DefaultEntranceType = 3;

    static constexpr std::string_view EnvironmentPrefKey = "EntranceType";
    static constexpr std::string_view SelectPIDPrefKey = "SelectPID";
    static constexpr std::string_view SelectDevicePrefKey = "SelectDeviceID";
    static constexpr std::string_view SelectGateawayPrefKey = "SelectGateaway";
    static constexpr std::string_view EnableFTEPrefKey = "EnableFTE";
    static constexpr std::string_view EnableButtonGroupKey = "EnableButtonGroup";
    static constexpr std::string_view UseDebugDLCPrefKey = "UseDebugDLC";
    static constexpr std::string_view ZUBDebugPrefKey = "ZUBDebug";

    /// The product's id in the other store; the settings may name one.
    static inline std::string iOSAppID;
    /// The host that the name service named last; empty until then.
    static inline std::string EntranceHost;

    /// The settings file's switch; false by default.
    static bool IsDebug();

    /// "beta" for 1, "dev" for 2, "gold" for anything else.
    static std::string Env();
    static std::string Version();
    /// `Version` followed by "." and the build code.
    static std::string FullVersion();
    static std::string BundleID();
    /// Of the current environment, from the settings file.
    static std::string ClientKey();
    static std::string NameServiceHost();

    /// 0 or absent reads as 3 (gold).
    static int EntranceType();
    static void SetEntranceType(int type);

    /// The developer's choice of server for the next log-in, kept per environment; 0 or less is none.
    static std::string SelectServerPrefKey();
    static int SelectServerID();
    static void SetSelectServerID(int id);
    static int SelectPID();
    static void SetSelectPID(int id);
    static std::string SelectDeviceID();
    static void SetSelectDeviceID(const std::string& id);
    static GatewayType SelectGateway();
    static void SetSelectGateway(GatewayType gateway);
    /// "host:port" of the chosen debug gateway, or empty for the entrance's.
    static std::string SelectIpAndGateway();

    // Each is true only for a stored 1. The setters store without saving the preference file.
    static bool EnableFTE();
    static void SetEnableFTE(bool enable);
    static bool EnableButtonGroup();
    static void SetEnableButtonGroup(bool enable);
    static bool UseDebugDLC();
    static void SetUseDebugDLC(bool enable);
    static bool DebugZUB();
    static void SetDebugZUB(bool enable);
};

} // namespace QEL
