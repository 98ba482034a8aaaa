#pragma once

#include "sdk/auth/SDKAuth.h"

#include <string>
#include <string_view>

// What the account flows share: the texts of their records, and the records for the log collector, with secrets
// masked. Main thread.

namespace ZUB::AuthReports {

/// "code: {0}, message: {1}, data: {2}", the data masked.
std::string Line(std::string_view code, const std::string& message, const AuthData& data,
                 std::string_view format = "code: {0}, message: {1}, data: {2}");
/// A batch record. Its message holds no secret: `Line` and the records' text forms mask them.
void Batch(const char* action, const std::string& message, Login::Platform platform);
void Batch(const char* action, const std::string& message, std::string_view platformName = "");

/// An answer that carries its flow's code and is given only once, however often the flow reports.
SDKAuth::AuthCallBack Once(SDKAuth::AuthCallBack callBack);
SDKAuth::AuthLoginCallBack Once(SDKAuth::AuthLoginCallBack callBack);

} // namespace ZUB::AuthReports
