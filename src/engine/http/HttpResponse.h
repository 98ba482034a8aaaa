#pragma once

#include "base/bytes/Bytes.h"
#include "base/text/EnumNames.h"
#include "engine/http/HttpHeaders.h"

#include <cstdint>
#include <string>

namespace engine {

enum class HttpState
{
    /// A whole answer arrived, with whatever status.
    Finished,
    Error,
    Aborted,
    ConnectionTimedOut,
    /// The server was reached but took too long.
    TimedOut,
};
ENUM_NAMES(HttpState, Finished, Error, Aborted, ConnectionTimedOut, TimedOut)

/// How a request ended. Unless it finished, status, headers and body hold only what had arrived by then.
struct HttpResponse
{
    HttpState State = HttpState::Error;
    /// Why it did not finish.
    std::string Error;

    int StatusCode = 0;
    /// The status line's own words; HTTP/2 has none.
    std::string StatusMessage;
    HttpHeaders Headers;
    /// The length that the server announced, or -1.
    int64_t ContentLength = -1;
    Bytes Body;

    bool HasSuccessStatus() const { return (StatusCode >= 200 && StatusCode < 300) || StatusCode == 304; }
    bool IsSuccess() const { return State == HttpState::Finished && HasSuccessStatus(); }
    /// A success whose status says that it carries nothing: no file, however empty one may be.
    bool HasNoContentStatus() const { return StatusCode == 204 || StatusCode == 205; }
    std::string Text() const { return ToText(Body); }
};

} // namespace engine
