#pragma once

namespace QEL::Map {

/// The world map's own threads carry names that begin so in the system's list of a process's threads, so that a tool
/// or a test that looks at them tells them from the rest of the client's, whose threads come and go of their own.
inline constexpr const char* kMapThreadPrefix = "map-";

/// Names the calling thread `kMapThreadPrefix` followed by `role`, cut to the system's fifteen characters.
void NameMapThread(const char* role);

} // namespace QEL::Map
