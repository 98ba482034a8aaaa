/*
 * Answers questions about the running application from the preferences, the settings file and the
 * product data. The stored entrance type is the root of the environment values: Env turns it into
 * a name, which selects the client key and name service and forms the preference key of the chosen
 * server. A change of entrance type therefore shows in all of these at their next read. The
 * developer's switches share two helpers that keep them as 1 or 0.
 */
#include "online/platform/AppInfos.h"

#include "core/settings/ClientSettings.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Product.h"

namespace QEL {
namespace {

// The fallback counts only while the key is absent. A stored 2 reads as false, even where the
// fallback is 1.
bool ReadSwitch(std::string_view key, int fallback)
{
    return Preferences::GetInt(key, fallback) == 1;
}

void WriteSwitch(std::string_view key, bool enable)
{
    Preferences::SetInt(key, enable ? 1 : 0);
}

// Joins host and port, so "host" and 30011 give "host:30011". An empty host gives an empty string
// rather than ":30011", and callers read that as no debug gateway.
std::string Gateway(const std::string& host, int port)
{
    return host.empty() ? std::string() : host + ":" + std::to_string(port);
}

} // namespace

bool AppInfos::IsDebug()
{
    return ClientSettings::Current().IsDebug;
}

std::string AppInfos::Env()
{
    // The stored number is cast unchecked; 3 and an unknown 7 both fall to the default and give
    // "gold".
    switch (static_cast<EnvironmentType>(EntranceType())) {
    case EnvironmentType::Beta:
        return "beta";
    case EnvironmentType::Dev:
        return "dev";
    default:
        return "gold";
    }
}

std::string AppInfos::Version()
{
    return Product::Current().Version;
}

std::string AppInfos::FullVersion()
{
    // Version "1.2.0" with build code "6002" gives "1.2.0.6002"; with an empty code no trailing
    // dot is added.
    return BuildVersionCode.empty() ? Version() : Version() + "." + std::string(BuildVersionCode);
}

std::string AppInfos::BundleID()
{
    return Product::Current().Identifier;
}

std::string AppInfos::ClientKey()
{
    return ClientSettings::Current().ForEnvironment(Env()).ClientKey;
}

std::string AppInfos::NameServiceHost()
{
    return ClientSettings::Current().ForEnvironment(Env()).NameService;
}

int AppInfos::EntranceType()
{
    const int type = Preferences::GetInt(EnvironmentPrefKey, 0);
    // A stored 0 cannot be told from an absent key; both give the default.
    return type == 0 ? DefaultEntranceType : type;
}

void AppInfos::SetEntranceType(int type)
{
    Preferences::SetInt(EnvironmentPrefKey, type);
}

std::string AppInfos::SelectServerPrefKey()
{
    // Type 1 gives "CS_New_beta", so a server picked in one environment is not used in another.
    // Unknown types share the key of gold.
    return "CS_New_" + Env();
}

int AppInfos::SelectServerID()
{
    return Preferences::GetInt(SelectServerPrefKey(), 0);
}

void AppInfos::SetSelectServerID(int id)
{
    Preferences::SetInt(SelectServerPrefKey(), id);
}

int AppInfos::SelectPID()
{
    return Preferences::GetInt(SelectPIDPrefKey, 0);
}

void AppInfos::SetSelectPID(int id)
{
    Preferences::SetInt(SelectPIDPrefKey, id);
}

std::string AppInfos::SelectDeviceID()
{
    return Preferences::GetString(SelectDevicePrefKey);
}

void AppInfos::SetSelectDeviceID(const std::string& id)
{
    Preferences::SetString(SelectDevicePrefKey, id);
}

GatewayType AppInfos::SelectGateway()
{
    // A number outside the enum passes through here and is caught by the default case of
    // SelectIpAndGateway.
    return static_cast<GatewayType>(Preferences::GetInt(SelectGateawayPrefKey, 0));
}

void AppInfos::SetSelectGateway(GatewayType gateway)
{
    Preferences::SetInt(SelectGateawayPrefKey, static_cast<int>(gateway));
}

std::string AppInfos::SelectIpAndGateway()
{
    const ClientSettings& settings = ClientSettings::Current();
    switch (SelectGateway()) {
    case GatewayType::dev:
        return Gateway(settings.DebugGatewayHost, 30011);
    case GatewayType::dev2:
    // dev2 and dev3 lead to the same host and port.
    case GatewayType::dev3:
        return Gateway(settings.DebugGatewayHost, 30021);
    case GatewayType::beta:
        return Gateway(settings.BetaGatewayHost, 30141);
    default:
        return {};
    }
}

bool AppInfos::EnableFTE()
{
    // On until a value is stored, unlike the other switches, which start off.
    return ReadSwitch(EnableFTEPrefKey, 1);
}

void AppInfos::SetEnableFTE(bool enable)
{
    WriteSwitch(EnableFTEPrefKey, enable);
}

bool AppInfos::EnableButtonGroup()
{
    return ReadSwitch(EnableButtonGroupKey, 0);
}

void AppInfos::SetEnableButtonGroup(bool enable)
{
    WriteSwitch(EnableButtonGroupKey, enable);
}

bool AppInfos::UseDebugDLC()
{
    return ReadSwitch(UseDebugDLCPrefKey, 0);
}

void AppInfos::SetUseDebugDLC(bool enable)
{
    WriteSwitch(UseDebugDLCPrefKey, enable);
}

bool AppInfos::DebugZUB()
{
    return ReadSwitch(ZUBDebugPrefKey, 0);
}

void AppInfos::SetDebugZUB(bool enable)
{
    WriteSwitch(ZUBDebugPrefKey, enable);
}

} // namespace QEL
