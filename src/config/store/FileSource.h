#pragma once

#include "base/bytes/Bytes.h"
#include "config/Fwd.h"

#include <functional>
#include <optional>
#include <string>

namespace Cfg {

/// Gives the bytes of a file such as "Config/Building.bytes", or none. An empty source stands for the game's own files.
using FileSource = std::function<std::optional<Bytes>(const std::string& path)>;

/// Reads below `folder`, which is the one that holds "Config".
FileSource FolderSource(std::string folder);
/// Gives these bytes for any path.
FileSource BytesSource(Bytes bytes);

std::optional<Bytes> ReadFrom(const FileSource& source, const std::string& path);

} // namespace Cfg
