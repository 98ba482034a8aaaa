#pragma once

#include <string>

namespace publisher {

/// Fills one version's folder of the content server from a baked folder: the version file and every file that it
/// lists, so that a client of any age finds what it lacks.
void WritePatchFolder(const std::string& bakedFolder, const std::string& versionFolder);

} // namespace publisher
