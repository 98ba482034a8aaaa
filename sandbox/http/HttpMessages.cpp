/*
 * Looks up fields and credentials in a request for the handlers, and builds the JSON answers they
 * return.
 */
#include "sandbox/http/HttpMessages.h"

#include "base/json/Json.h"
#include "base/text/Strings.h"

namespace sandbox {

std::string Request::Header(std::string_view name) const
{
    return Headers.GetOr(ToLower(name));
}

std::string Request::Param(const std::string& name) const
{
    return Form.GetOr(name, Query.GetOr(name));
}

std::string Request::BearerToken() const
{
    constexpr std::string_view kScheme = "bearer ";
    const std::string value = Header("Authorization");
    // The scheme matches in any case, while the token keeps its own: "BEARER aB1" gives "aB1".
    return ToLower(value).starts_with(kScheme) ? value.substr(kScheme.size()) : "";
}

Response Response::Of(const Json& json, int status)
{
    return {.Status = status, .Body = json.ToString(), .ContentType = "application/json"};
}

Response Response::Code(int code, std::string_view message)
{
    // The HTTP status stays 200, even for a failure's code.
    return Of(Json::Object({{"error_code", code}, {"error_msg", message}}));
}

} // namespace sandbox
