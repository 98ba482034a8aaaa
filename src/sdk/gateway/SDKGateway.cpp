#include "sdk/gateway/SDKGateway.h"

#include "base/bytes/Encoding.h"
#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "sdk/device/Foundation.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <map>

namespace ZUB {
namespace {

using ServerName = Names::ServerName;

std::string UrlOf(ServerName service, std::string_view path)
{
    return Concat(Names::SharedInstance().GetServerUrl(service), path, "?client_id=", SDKCore::ClientId());
}

std::string SignatureOf(const std::string& text)
{
    return CommonUtil::GetMd5(text + GlobalUtil::sLogSecretKey());
}

void PostSigned(std::string_view path, const Json& content, const SDKGateway::GatewayCallback& callback)
{
    const std::string body = content.Dump();
    const std::string url = UrlOf(ServerName::Collector, path) + "&sign=" + SignatureOf(SDKCore::ClientId() + body);
    Http2::Post(url, ServerName::Collector, body, callback, {{"Content-Type", "application/json"}});
}

} // namespace

void SDKGateway::GetEntrance(const GatewayCallback& callBack, const std::string& udid,
                             std::optional<HttpDeadline> deadline)
{
    LogInfo("GetEntrance enter, udid = " + udid);
    TextMap headers;
    if (!IsBlank(udid)) {
        headers["udid"] = udid;
    }
    const std::string url = UrlOf(ServerName::GateWay, "/entrance") + "&bundle_id=" + Foundation::BundleIdentifier();
    if (std::optional<HttpRequest> request = Http2::CreateRequest(url, HttpMethod::Get, callBack, headers)) {
        request->Deadline = deadline;
        Http2::Send(std::move(*request), ServerName::GateWay, callBack);
    }
}

void SDKGateway::GetClientConfig(const std::string& udid, const GatewayCallback& callback)
{
    const std::string url = UrlOf(ServerName::GateWay, "/client/config") + "&udid=" + UrlEncode(udid);
    Http2::Get(url, ServerName::GateWay, callback);
}

void SDKGateway::SendHeartBeatLog()
{
    SDKCore::ZUBCharacterRequest(ServerName::GateWay, "/character/heartbeat", SDKCore::Method::Post, {}, nullptr);
}

void SDKGateway::GetLogConfig(const GatewayCallback& callback)
{
    const V3SDKManager& hub = V3SDKManager::Instance();
    const TextMap query{
        {"bundle_id", Foundation::BundleIdentifier()},
        {"device_id", Device::UniqueId()},
        {"account_id", hub.AccountId()},
        {"character_id", hub.CharacterInfo.CharacterId},
        {"sdk_version", std::string(V3SDKManager::Version)},
        {"game_version", hub.appInfo ? hub.appInfo->GameVersion : ""},
    };

    std::string url = UrlOf(ServerName::Collector, "/sdklog/config");
    std::map<std::string, std::string> byKey{{"client_id", SDKCore::ClientId()}};
    for (const auto& [key, value] : query) {
        url += Concat("&", key, "=", UrlEncode(value));
        byKey[key] = value;
    }
    std::string sortedValue;
    for (const auto& [key, value] : byKey) {
        sortedValue += value;
    }
    url += "&sign=" + SignatureOf(sortedValue);

    SdkLog("GetLogConfig sortedValue:{0}", sortedValue);
    SdkLog("GetLogConfig url:{0}", url);
    Http2::Get(url, ServerName::Collector, callback);
}

void SDKGateway::UploadLogInfo(const std::string& action, const std::string& code, const std::string& msg,
                               const std::string& platform, const std::string& commonParam,
                               const GatewayCallback& callback)
{
    const Json event = Json::Object(
        {{"action", action}, {"code", code}, {"msg", msg}, {"platform", platform}, {"common_param", commonParam}});
    PostSigned("/sdklog/upload", event, callback);
}

// Either upload's callback hears only what the request layer tells every request: a service that it does not know,
// or a transport that fails. The uploads have no failure of their own, to add or to swallow.
void SDKGateway::UploadBatchLog(const std::vector<TextMap>& records, const GatewayCallback& callback)
{
    if (records.empty()) {
        return;
    }
    Json batch = Json::Array();
    for (const TextMap& record : records) {
        batch.Add(Json::ObjectOf(record));
    }
    PostSigned("/sdklog/batchupload", batch,
               [callback](bool success, const std::string& message, const std::string& content) {
                   const bool isTaken = success && CommonUtil::String2dict(content).Get("success").BoolOr(false);
                   callback(isTaken, message, content);
               });
}

} // namespace ZUB
