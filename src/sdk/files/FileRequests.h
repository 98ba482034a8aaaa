#pragma once

#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "sdk/Fwd.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ZUB::FileRequests {

/// A request with the SDK's limits and none of its headers.
HttpRequest Create(std::string url, HttpMethod method);
/// Sends it once; the end is dropped after the SDK has shut down. Main thread.
void Send(HttpRequest request, Action<const HttpResponse&> onEnd);
/// Why texts that go into a header line are refused: one of them holds a line break, which would end the line.
std::optional<std::string> LineBreakIn(std::initializer_list<std::string_view> texts);
/// Drops the profile picture's request, its callbacks and the activity found for it.
void ForgetProfileRequest();

} // namespace ZUB::FileRequests
