#pragma once

#include <string>

namespace cspb {

class ClientInfo;

/// The device description for the log, one field a line. It holds no credential.
std::string ToString(const ClientInfo& info);

} // namespace cspb
