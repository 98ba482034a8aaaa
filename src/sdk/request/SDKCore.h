#pragma once

#include "base/json/Json.h"
#include "sdk/request/Http2.h"

#include <string>
#include <string_view>

namespace ZUB {

/// Turns service, path and parameters into a request that carries the client id and, if asked, a bearer token.
/// Main thread.
///
/// Parameters are sent as `Json::Text()`: in the query for Get and Delete, and as form fields for all but Get.
class SDKCore
{
public:
    using Method = HttpMethod;

    static constexpr std::string_view JWTTokenKey = "Authorization";

    static std::string CreateJWTToken(const std::string& token) { return "Bearer " + token; }
    /// "game id:version"; empty before the hub has started.
    static std::string ClientId();

    static void ZUBResuest(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                           const Http2::RequestCallBack& callBack, const TextMap& header = {});

    // These fail inside the call if there is no such token.
    static void ZUBAccountRequest(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                                  const Http2::RequestCallBack& callBack, TextMap header = {});
    static void ZUBCharacterRequest(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                                    const Http2::RequestCallBack& callBack, TextMap header = {});

    /// The older character request: it drops "access_token", keeps a Delete's parameters out of the query, and
    /// ignores Options.
    static void Request(Names::ServerName name, const std::string& path, Method method, JsonObject param,
                        const Http2::RequestCallBack& callBack, TextMap header = {});
};

} // namespace ZUB
