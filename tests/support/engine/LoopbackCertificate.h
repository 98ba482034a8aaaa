#pragma once

#include <string>

namespace test {

/// Writes a new self-signed certificate for 127.0.0.1, valid for a day, and its private key, both as PEM.
void WriteLoopbackCertificate(const std::string& certificatePath, const std::string& keyPath);

} // namespace test
