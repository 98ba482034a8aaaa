#pragma once

#include <string>

namespace ZUB {

/// The gateway's configuration for this device, with short-lived credentials for the log storage.
struct ClientConfig
{
    std::string S3AK;
    std::string S3SK;
    std::string S3SessionToken;
    /// JSON text.
    std::string Config;

    /// Leaves the secrets out.
    std::string ToString() const { return "s3_ak: " + S3AK + ", config: " + Config; }
};

} // namespace ZUB
