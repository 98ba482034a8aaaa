#include "sdk/request/SDKCore.h"

#include "base/bytes/Encoding.h"
#include "base/text/Strings.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/GlobalUtil.h"

namespace ZUB {
namespace {

using Method = SDKCore::Method;

constexpr const char* kNoAccountToken = "error : Authorization V3SDKManager.Instance.AccountToken is null!";
constexpr const char* kNoCharacterToken = "error : Authorization GlobalUtil.sCharacterJwtToken is null! ";

std::string QueryOf(const JsonObject& param)
{
    std::vector<std::string> pairs;
    for (const auto& [key, value] : param) {
        pairs.push_back(UrlEncode(key) + "=" + UrlEncode(value.Text()));
    }
    return Join("&", pairs);
}

void Send(Names::ServerName name, const std::string& path, Method method, JsonObject param, bool paramsInQuery,
          const Http2::RequestCallBack& callBack, const TextMap& header)
{
    param["client_id"] = SDKCore::ClientId();
    std::string url = Names::SharedInstance().GetServerUrl(name) + path;
    url += Contains(url, "?") ? "&" : "?";
    url += paramsInQuery ? QueryOf(param) : "client_id=" + SDKCore::ClientId();

    std::optional<HttpRequest> request = Http2::CreateRequest(url, method, callBack, header);
    if (!request) {
        return;
    }
    if (method != Method::Get) {
        for (const auto& [key, value] : param) {
            request->AddField(key, value.Text());
        }
    }
    Http2::Send(std::move(*request), name, callBack);
}

/// Adds the bearer token to `header`, or tells `callBack` that there is none.
bool Authorize(TextMap& header, const std::string& token, const char* failure, const Http2::RequestCallBack& callBack)
{
    if (token.empty()) {
        callBack(false, failure, "");
        return false;
    }
    header[std::string(SDKCore::JWTTokenKey)] = SDKCore::CreateJWTToken(token);
    return true;
}

} // namespace

std::string SDKCore::ClientId()
{
    const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
    return app ? app->GameId + ":" + app->GameVersion : "";
}

void SDKCore::ZUBResuest(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                         const Http2::RequestCallBack& callBack, const TextMap& header)
{
    Send(name, path, method, std::move(param), method == Method::Get || method == Method::Delete, callBack, header);
}

void SDKCore::ZUBAccountRequest(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                                const Http2::RequestCallBack& callBack, TextMap header)
{
    if (Authorize(header, V3SDKManager::Instance().AccountToken(), kNoAccountToken, callBack)) {
        ZUBResuest(name, path, method, std::move(param), callBack, header);
    }
}

void SDKCore::ZUBCharacterRequest(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                                  const Http2::RequestCallBack& callBack, TextMap header)
{
    if (Authorize(header, GlobalUtil::sCharacterJwtToken, kNoCharacterToken, callBack)) {
        ZUBResuest(name, path, method, std::move(param), callBack, header);
    }
}

void SDKCore::Request(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                      const Http2::RequestCallBack& callBack, TextMap header)
{
    if (method <= Method::Merge && Authorize(header, GlobalUtil::sCharacterJwtToken, kNoCharacterToken, callBack)) {
        param.erase("access_token");
        Send(name, path, method, std::move(param), method == Method::Get, callBack, header);
    }
}

} // namespace ZUB
