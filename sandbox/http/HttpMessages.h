#pragma once

#include "base/containers/OrderedMap.h"
#include "sandbox/Fwd.h"

#include <string>
#include <string_view>

namespace base {
class Json;
}

namespace sandbox {

using TextMap = OrderedMap<std::string, std::string>;

struct Request
{
    std::string Method;
    std::string Path; ///< Decoded, without the query.
    std::string Body;
    TextMap Headers;   ///< By their names in lower case.
    TextMap Query;     ///< Decoded.
    TextMap Form;      ///< The fields of a URL-encoded or multipart body.
    TextMap FileNames; ///< Of the multipart fields that are files.
    TextMap FileTypes; ///< The content types of the multipart fields that name one.

    /// These give "" for what is absent.
    std::string Header(std::string_view name) const;
    /// From the form, or else the query.
    std::string Param(const std::string& name) const;
    std::string BearerToken() const;
};

struct Response
{
    static Response Of(const Json& json, int status = 200);
    /// The game services' answer of a code and its text: "error_code", 0 for success, and "error_msg".
    static Response Code(int code, std::string_view message = "");

    int Status = 200;
    std::string Body;
    std::string ContentType = "application/octet-stream";
    TextMap Headers;
};

} // namespace sandbox
