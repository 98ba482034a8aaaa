#pragma once

#include "sandbox/Fwd.h"
#include "sandbox/http/HttpHost.h"

#include <functional>
#include <string>

namespace sandbox {

class SavedFile;

/// For a service whose routes are answered only once what they changed is in its file: tries the file's kept write
/// again at each tick of the game host, on the HTTP host's threads. The file lives as long as the service.
void RetryAtEachTick(Sandbox& sandbox, SavedFile& file);

/// `route`, whose answer stands once `save` says that the file holds what the route changed. When it does not, the
/// answer is a 503 whose body holds "error_code" and "error_msg" with `code` and `message`; the change is kept, and
/// `RetryAtEachTick` saves it later.
HttpHost::Handler AnswerOnceSaved(std::function<bool()> save, int code, std::string message, HttpHost::Handler route);

} // namespace sandbox
