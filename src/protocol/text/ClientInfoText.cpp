/*
 * Builds a readable text from a ClientInfo, with a brace line around one tabbed line for each
 * listed field. The list is written by hand, so a field added to the message appears here only
 * once it gets its own call.
 */
#include "protocol/text/ClientInfoText.h"

#include "protocol/messages/login.h"

#include <fmt/format.h>

#include <string_view>

namespace cspb {

std::string ToString(const ClientInfo& info)
{
    std::string text = "ClientInfo {\n";
    // Generic, so that fields of different types share one format; each type must be one that fmt
    // can print. Lines are appended to the captured text, so the order of the calls is the order
    // of the output. A version of 1.2 gives a tab, "version:1.2" and a line break.
    const auto addLine = [&text](std::string_view name, const auto& value) {
        text += fmt::format("\t{}:{}\n", name, value);
    };
    addLine("payType", info.payType);
    addLine("openUDID", info.openUDID);
    addLine("platform", info.platform);
    addLine("bundleID", info.bundleID);
    addLine("version", info.version);
    addLine("osVersion", info.osVersion);
    addLine("deviceName", info.deviceName);
    addLine("publisherChannel", info.publisherChannel);
    addLine("localCountry", info.localCountry);
    addLine("localLanguage", info.localLanguage);
    addLine("deviceState", info.deviceState);
    addLine("isSimulator", info.isSimulator);
    addLine("IP", info.IP);
    addLine("idfa", info.idfa);
    addLine("idfv", info.idfv);
    addLine("googleAid", info.googleAid);
    addLine("androidID", info.androidID);
    addLine("deviceID", info.deviceID);
    addLine("macAddr", info.macAddr);
    addLine("latitude", info.latitude);
    addLine("longitude", info.longitude);
    addLine("altitude", info.altitude);
    addLine("networkType", info.networkType);
    addLine("thirdPartDeviceID", info.thirdPartDeviceID);
    addLine("build", info.build);
    addLine("newOpenUDID", info.newOpenUDID);
    addLine("deviceType", info.deviceType);
    addLine("deviceToken", info.deviceToken);
    return text + "}";
}

} // namespace cspb
